import { useQueryClient } from '@tanstack/react-query';
import { Input, Radio } from 'antd';
import { useEffect, useState } from 'react';
import { addArticleSite, isSuccess } from '../../client';
import { domainListQuery } from '../../model/serviceQueries';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { showToast } from '../../presentation/toast/toast';
import { SettingDialog } from '../blocks/SettingDialog';
import { SettingDialogStore } from '../blocks/settingDialogStore';
import { isListed, RuleType, ruleAddress, type RuleList } from './parsingRules';

/** What the dialog opens with: its list, and an address and reach handed over by a card. */
export interface AddRuleState {
  list: RuleList;
  url?: string;
  type?: RuleType;
}

/** "Add Blacklist" / "Add Whitelist": an address, added for its whole domain or exactly. */
export function AddRuleDialog() {
  const { t, isEn } = useTranslation('settings/domain-list');
  const queries = useQueryClient();
  const open = SettingDialogStore((store) => store.active.AddParsingRule);
  const state = SettingDialogStore((store) => store.state) as AddRuleState | undefined;
  const list = state?.list ?? 'black';
  const [text, setText] = useState('');
  const [type, setType] = useState<RuleType>(RuleType.Domain);

  // Each opening starts from what it was handed (a card's address) or from blank.
  useEffect(() => {
    if (!open) return;
    setText(state?.url ?? '');
    setType(state?.type ?? RuleType.Domain);
  }, [open, state]);

  const confirm = async () => {
    const url = ruleAddress(text);
    if (!url) {
      showToast('error', t('cwljgsbd错误链接格式不对'), { duration: 1 });
      return;
    }
    const query = domainListQuery(list);
    if (isListed(queries.getQueryData(query.queryKey) ?? [], url, type)) {
      showToast('warning', t('ljyzlbz链接已在列表中'), { duration: 1 });
      return;
    }
    const store = SettingDialogStore.getState();
    store.setConfirmLoading(true);
    try {
      const reply = await addArticleSite({ type, url, allow: list === 'white' });
      if (!isSuccess(reply)) return;
      await queries.invalidateQueries({ queryKey: query.queryKey });
      store.setInActive('AddParsingRule');
    } finally {
      store.setConfirmLoading(false);
    }
  };

  return (
    <SettingDialog
      dialogKey="AddParsingRule"
      title={t(list === 'white' ? 'tjbmd添加白名单' : 'tjhmd添加黑名单')}
      width={isEn ? 464 : 392}
      onConfirm={() => void confirm()}
    >
      <form
        className="parsing-rule-form"
        onSubmit={(event) => {
          event.preventDefault();
          void confirm();
        }}
      >
        <Input
          autoFocus
          value={text}
          onChange={(event) => setText(event.target.value)}
          placeholder={t('srxgldlj输入需过滤的链接')}
          aria-label={t('srxgldlj输入需过滤的链接')}
        />
        <Radio.Group
          className="parsing-rule-form__types"
          value={type}
          onChange={(event) => setType(event.target.value as RuleType)}
        >
          <Radio value={RuleType.Domain}>
            <span className="parsing-rule-form__choice">{t('azymtj按主域名添加')}</span>
            <span className="parsing-rule-form__note">{t('bhcymdsylj包含此域名的所有链接')}</span>
          </Radio>
          <Radio value={RuleType.URL}>
            <span className="parsing-rule-form__choice">{t('awzljtj按完整链接添加')}</span>
            <span className="parsing-rule-form__note">{t('wqxtdlj完全相同的链接')}</span>
          </Radio>
        </Radio.Group>
      </form>
    </SettingDialog>
  );
}
