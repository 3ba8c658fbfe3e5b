import { queryClient, queryKeys } from '../../model/queryCache';

/** Reads the user information again; every view that shows it follows. */
export const reloadUser = () => queryClient.invalidateQueries({ queryKey: queryKeys.userInfo });
