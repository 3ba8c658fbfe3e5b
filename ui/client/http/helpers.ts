import { apiClient } from './apiClient';
import type { ApiReply } from './envelope';

/** An id of exactly 32 characters comes from the old service and must be mapped first. */
export function isLegacyId(id: unknown): id is string {
  return typeof id === 'string' && id.length === 32;
}

/** Asks the service for the current id of an old card or mark id; the reply's `data` is it. */
export function mapLegacyId(oldId: string, type: 'card' | 'mark'): Promise<ApiReply<string>> {
  return apiClient.get<string>('/idMap/newId', { params: { oldId, type } });
}

/** Fetches an absolute URL as binary data, with neither base URL nor token. */
export async function downloadBlob(url: string): Promise<Blob> {
  const response = await fetch(url, { credentials: 'omit' });
  if (!response.ok) throw new Error(`Download failed with status ${response.status}`);
  return response.blob();
}
