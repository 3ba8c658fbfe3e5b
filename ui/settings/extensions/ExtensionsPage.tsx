import { useEffect, useState } from 'react';
import { linkedName } from '../../model/conversions';
import type { LinkedName } from '../../model/records';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import type { ChosenTag } from '../../workspace/tags/TagInput';
import { SettingsPage } from '../blocks/SectionCard';
import { SettingDialogStore } from '../blocks/settingDialogStore';
import { ApiKeySection } from './ApiKeySection';
import { BookmarkletSection } from './BookmarkletSection';
import { DefaultTagsDialog } from './DefaultTagsDialog';
import { MailSection, useMailChange } from './MailSection';
import { WechatSection } from './WechatSection';
import './extensions.css';

/**
 * "Extension & Automation" ("/settings/extensions"): saving by e-mail, through the API link and
 * with bookmarklets, and the WeChat assistant.
 */
export default function ExtensionsPage() {
  const { t } = useTranslation(['settings/extensions', 'settings']);
  const changeMail = useMailChange();
  // The custom bookmarklet's tags live only on this page.
  const [bookmarkletTags, setBookmarkletTags] = useState<ChosenTag[]>([]);

  useEffect(() => SettingDialogStore.getState().closeAll(), []);

  const confirmTags = async (target: 'mail' | 'bookmarklet', tags: ChosenTag[]) => {
    if (target === 'bookmarklet') {
      setBookmarkletTags(tags);
      return;
    }
    const linkedTagNames = tags
      .map((tag) => linkedName(tag.title))
      .filter((name): name is LinkedName => name !== undefined);
    await changeMail({ linkedTagNames });
  };

  return (
    <SettingsPage label={t('kzyzdh扩展与自动化')}>
      <MailSection />
      <ApiKeySection />
      <BookmarkletSection tags={bookmarkletTags} />
      <WechatSection />
      <DefaultTagsDialog onConfirm={confirmTags} />
    </SettingsPage>
  );
}
