import { queryOptions, useQuery } from '@tanstack/react-query';
import { Button, Form, Input, InputNumber } from 'antd';
import { useEffect } from 'react';
import { getAiEndpoint, isSuccess, unwrapData, updateAiEndpoint } from '../../client';
import { queryClient } from '../../model/queryCache';
import { useSetting } from '../../model/persisted';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { toast } from '../../presentation/toast/toast';
import { SectionCard } from '../blocks/SectionCard';
import { checkEndpoint, MAX_TOKENS, TEMPERATURE } from './aiRules';

const endpointQuery = () =>
  queryOptions({ queryKey: ['aiEndpoint'], queryFn: () => unwrapData(getAiEndpoint()) });

type EndpointFields = {
  address: string;
  model: string;
  apiKey: string;
  max_tokens: number;
  temperature: number;
};

/**
 * The OpenAI-compatible service that writes answers from the card's passages. Its key goes to
 * the service, which keeps it sealed: the page only learns whether one is stored.
 */
export function AiEndpointSection() {
  const { t } = useTranslation(['settings/assistant', 'settings']);
  const endpoint = useQuery(endpointQuery());
  const options = useSetting('vantu_openai_options');
  const [form] = Form.useForm<EndpointFields>();
  const stored = endpoint.data ?? null;

  useEffect(() => {
    form.setFieldsValue({
      address: stored?.address ?? '',
      model: stored?.model ?? options.data.model,
      apiKey: '',
      max_tokens: options.data.max_tokens,
      temperature: options.data.temperature,
    });
    // The stored values fill the form when they arrive, not on every keystroke.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [stored]);

  const send = async (change: Parameters<typeof updateAiEndpoint>[0]) => {
    if (!isSuccess(await updateAiEndpoint(change))) return false;
    await queryClient.invalidateQueries({ queryKey: endpointQuery().queryKey });
    toast.success(t('ybc已保存'));
    return true;
  };

  const save = async (values: EndpointFields) => {
    options.save({
      model: values.model.trim(),
      max_tokens: values.max_tokens,
      temperature: values.temperature,
    });
    // An empty key field keeps the stored key.
    const apiKey = values.apiKey.trim() || undefined;
    if (await send({ address: values.address.trim(), model: values.model.trim(), apiKey })) {
      form.setFieldValue('apiKey', '');
    }
  };

  const check = (field: 'address' | 'model') => ({
    validator: () => {
      const error = checkEndpoint(form.getFieldsValue(['address', 'model']))[field];
      return error ? Promise.reject(new Error(t(error))) : Promise.resolve();
    },
  });

  return (
    <SectionCard title={t('AIfwAI服务')} subtitle={t('hdlzndkp回答来自你的卡片')}>
      {!stored && endpoint.isSuccess && (
        <p className="ai-endpoint__local">{t('dqsybdhd当前使用本地回答')}</p>
      )}
      <Form
        form={form}
        layout="vertical"
        requiredMark={false}
        className="ai-endpoint"
        onFinish={(values) => void save(values)}
      >
        <Form.Item name="address" label={t('fwdz服务地址')} rules={[check('address')]}>
          <Input placeholder="https://api.openai.com/v1" autoComplete="off" />
        </Form.Item>
        <Form.Item name="model" label={t('mx模型')} rules={[check('model')]}>
          <Input autoComplete="off" />
        </Form.Item>
        <Form.Item name="apiKey" label={t('my密钥')}>
          <Input.Password
            autoComplete="new-password"
            placeholder={t(stored?.hasKey ? 'yccmybdmth已存储密钥输入以替换' : 'wmy无密钥')}
          />
        </Form.Item>
        <div className="ai-endpoint__numbers">
          <Form.Item name="max_tokens" label={t('zdtoken最大Token数')}>
            <InputNumber min={MAX_TOKENS.min} max={MAX_TOKENS.max} precision={0} />
          </Form.Item>
          <Form.Item name="temperature" label={t('wd温度')}>
            <InputNumber
              min={TEMPERATURE.min}
              max={TEMPERATURE.max}
              step={TEMPERATURE.step}
              precision={1}
            />
          </Form.Item>
        </div>
        <div className="ai-endpoint__actions">
          <Button type="primary" htmlType="submit">
            {t('bc保存')}
          </Button>
          {stored?.hasKey && (
            <Button
              onClick={() =>
                void send({ address: stored.address, model: stored.model, apiKey: '' })
              }
            >
              {t('scmy删除密钥')}
            </Button>
          )}
          {stored && (
            <Button onClick={() => void send({ address: '' })}>{t('sybdhd使用本地回答')}</Button>
          )}
        </div>
      </Form>
    </SectionCard>
  );
}
