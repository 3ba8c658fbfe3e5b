import { describe, expect, it } from 'vitest';
import { checkEndpoint } from './aiRules';

describe('the AI service form', () => {
  it.each([
    ['https://api.example/v1', 'gpt-x', {}],
    ['http://127.0.0.1:8080/v1', ' m ', {}],
    ['', 'gpt-x', { address: 'qsrhttpdz请输入http地址' }],
    ['ftp://api.example', 'gpt-x', { address: 'qsrhttpdz请输入http地址' }],
    ['api.example/v1', '', { address: 'qsrhttpdz请输入http地址', model: 'qsrmx请输入模型' }],
    ['https://api.example', '  ', { model: 'qsrmx请输入模型' }],
  ])('%j with model %j gives %j', (address, model, errors) => {
    expect(checkEndpoint({ address, model })).toEqual(errors);
  });
});
