import { create } from 'zustand';

/** The settings dialogs, in the order the pages name them. */
export const SETTING_DIALOG_KEYS = [
  'ChangeUserName',
  'ChangePassword',
  'ChangeEmail',
  'ChangeMobile',
  'DestroyAccount',
  'CancelShare',
  'ImportNotice',
  'UnbindNotice',
  'BatchExport',
  'BatchExportLimit',
  'AddParsingRule',
  'DefaultTags',
] as const;

export type SettingDialogKey = (typeof SETTING_DIALOG_KEYS)[number];

interface SettingDialogFields {
  active: Record<SettingDialogKey, boolean>;
  confirmLoading: boolean;
  /** What the opener handed to the dialog (the provider of an unbind, a share to cancel…). */
  state: unknown;
}

const allClosed = () =>
  Object.fromEntries(SETTING_DIALOG_KEYS.map((key) => [key, false])) as Record<
    SettingDialogKey,
    boolean
  >;

/** Which settings dialog is open, for the interface's life; view state only. */
export const SettingDialogStore = create<
  SettingDialogFields & {
    setActive: (key: SettingDialogKey, state?: unknown) => void;
    setInActive: (key: SettingDialogKey) => void;
    setConfirmLoading: (flag: boolean) => void;
    /** Closes every dialog: a settings page opens with none showing. */
    closeAll: () => void;
  }
>()((set) => ({
  active: allClosed(),
  confirmLoading: false,
  state: undefined,
  setActive: (key, state) => set((s) => ({ active: { ...s.active, [key]: true }, state })),
  setInActive: (key) =>
    set((s) => ({ active: { ...s.active, [key]: false }, confirmLoading: false })),
  setConfirmLoading: (confirmLoading) => set({ confirmLoading }),
  closeAll: () => set({ active: allClosed(), confirmLoading: false, state: undefined }),
}));

/** Opens a settings dialog from anywhere (a page's button, another dialog's success). */
export const openSettingDialog = (key: SettingDialogKey, state?: unknown) =>
  SettingDialogStore.getState().setActive(key, state);
