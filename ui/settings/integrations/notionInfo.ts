/** Notion sync information as the service reports it (absent when Notion is not connected). */
export interface NotionInfo {
  collectionsEnable?: boolean;
  annotationsEnable?: boolean;
  collectionsLastSyncResult?: string | null;
  annotationsLastSyncResult?: string | null;
  collectionsLastSyncTime?: number | null;
  annotationsLastSyncTime?: number | null;
  collectionsLastSyncErrorMsg?: string | null;
  annotationsLastSyncErrorMsg?: string | null;
  collectionsResetTime?: number | null;
  annotationsResetTime?: number | null;
  collectionsDatabaseId?: string | null;
  annotationsDatabaseId?: string | null;
  updateTime?: number | null;
  groupIds?: string | null;
  starTarget?: boolean | null;
  syncAll?: boolean | null;
}
