import { apiClient } from './http/apiClient';

type Setting = Record<string, unknown>;

/** Whether WeChat notifications are sent. */
export function getWechatNotice() {
  return apiClient.get<Setting>('/wechat/notice');
}

/** Changes whether WeChat notifications are sent (the changed setting's fields). */
export function changeWechatNotice(setting: Setting) {
  return apiClient.post('/wechat/notice/change', setting);
}

/** The folder that items saved from WeChat go into. */
export function getWechatFolder() {
  return apiClient.get<Setting>('/group/wechat');
}

/** Changes the folder that items saved from WeChat go into (the changed setting's fields). */
export function changeWechatFolder(setting: Setting) {
  return apiClient.post('/group/wechat/change', setting);
}
