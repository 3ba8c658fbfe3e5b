import { QueryClientProvider } from '@tanstack/react-query';
import type { ReactNode } from 'react';
import { queryClient, queryKeys } from '../model/queryCache';
import type { Folder } from '../model/wire';
import { ComponentSettings } from '../shell/ComponentSettings';

/* The library as views find it in the query cache, and the providers they are rendered in. */

export const INBOX: Folder = {
  groupId: 'INBOX',
  groupName: 'Inbox',
  parentGroupId: null,
  index: 0,
  archiving: false,
  size: 0,
};

/** The library's folders as the service lists them: the inbox first. */
export function cacheFolders(list: readonly Folder[], inbox: Folder = INBOX): void {
  queryClient.setQueryData(queryKeys.folders, [inbox, ...list]);
}

export function cacheArchivedFolders(list: readonly Folder[]): void {
  queryClient.setQueryData(queryKeys.archivedFolders, [...list]);
}

/** The interface's providers: component settings and the page's query cache. */
export function Providers({ children }: { children: ReactNode }) {
  return (
    <ComponentSettings>
      <QueryClientProvider client={queryClient}>{children}</QueryClientProvider>
    </ComponentSettings>
  );
}
