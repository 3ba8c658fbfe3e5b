import type { Region } from '../../client';

/** The languages insights can be written in, per region: what the menu shows and sends. */
export const INSIGHT_LANGUAGES: Record<Region, readonly { label: string; value: string }[]> = {
  cn: [
    { label: '简体中文', value: 'Simplified Chinese' },
    { label: 'English', value: 'English' },
  ],
  global: [
    { label: 'English', value: 'English' },
    { label: 'Japanese', value: 'Japanese' },
    { label: 'Korean', value: 'Korean' },
    { label: 'Simplified Chinese', value: 'Simplified Chinese' },
  ],
};

export interface EndpointForm {
  address: string;
  model: string;
}

/**
 * The endpoint form's checks, as message keys: a web address and a model. The service checks
 * the same; this only says so before asking.
 */
export function checkEndpoint(form: EndpointForm): Partial<Record<keyof EndpointForm, string>> {
  const errors: Partial<Record<keyof EndpointForm, string>> = {};
  if (!/^https?:\/\/[^\s/]+/i.test(form.address.trim())) errors.address = 'qsrhttpdz请输入http地址';
  if (!form.model.trim()) errors.model = 'qsrmx请输入模型';
  return errors;
}

/** The sampling choices that go with each question to a configured endpoint. */
export const MAX_TOKENS = { min: 16, max: 32_768 };
export const TEMPERATURE = { min: 0, max: 2, step: 0.1 };
