import { isSuccess, type ApiReply } from './http/envelope';
import { isLegacyId, mapLegacyId } from './http/helpers';

/**
 * Resolves a card or mark id from a link: a legacy id is mapped first. Gives the id to use, or
 * the failed mapping reply, which the caller hands on instead of asking with an unknown id.
 */
export async function currentId(
  id: string,
  type: 'card' | 'mark',
): Promise<string | ApiReply<never>> {
  if (!isLegacyId(id)) return id;
  const mapped = await mapLegacyId(id, type);
  return isSuccess(mapped) && typeof mapped.data.data === 'string'
    ? mapped.data.data
    : (mapped as ApiReply<never>);
}
