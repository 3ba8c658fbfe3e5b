import { Button, Input, Modal, Popover, Radio, Select, Spin, Tabs } from 'antd';
import { useState } from 'react';
import type { SmartFolder } from '../../model/records';
import { CONFIRM_WIDTH, ConfirmDialog } from '../../presentation/components/ConfirmDialog';
import { EmptyState } from '../../presentation/components/EmptyState';
import { IconButton } from '../../presentation/components/IconButton';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { Icon } from '../../shell/icons/Icon';
import { FolderIcon } from '../../workspace/folders/FolderIcon';
import { folderMaxLength } from '../../workspace/folders/folderActions';
import { IconPicker } from '../../workspace/folders/IconPicker';
import { DeleteSmartFolderDialog } from './DeleteSmartFolderDialog';
import { PreviewPage, useConditionLabel } from './PreviewPage';
import { saveDialog } from './smartFolderActions';
import {
  applyRecommendation,
  changeKeyword,
  changeValues,
  clearDialog,
  loadRecommendations,
  SmartFolderDialogStore as Dialog,
} from './smartFolderDialog';
import {
  chooseTypes,
  CONDITION_GROUPS,
  conditionValue,
  KEYWORD_FIELDS,
  withCondition,
} from './smartFolderForm';
import { TYPE_FILTERS } from '../../model/options';

const NAMESPACES = ['insight', 'card'] as const;

function ConditionPicker() {
  const { t } = useTranslation(NAMESPACES);
  const condition = Dialog((state) => state.values.condition);
  const label = useConditionLabel();
  const chosen = condition.filter((choice) => choice !== '0');
  const groups = (
    <div className="smart-dialog__conditions">
      {CONDITION_GROUPS.map((group) => (
        <div key={group.field} className="smart-dialog__condition-group">
          <div className="smart-dialog__condition-title" id={`condition-${group.field}`}>
            {t(group.title)}
          </div>
          <Radio.Group
            aria-labelledby={`condition-${group.field}`}
            value={conditionValue(condition, group.field)}
            onChange={(event) =>
              changeValues({ condition: withCondition(condition, group.field, event.target.value) })
            }
            options={[
              { value: 0, label: t('qb全部') },
              ...group.options.map((o) => ({
                value: o.value,
                label: t(o.label, { days: o.days }),
              })),
            ]}
          />
        </div>
      ))}
    </div>
  );
  return (
    <Popover content={groups} trigger="click" placement="bottom">
      <Select
        mode="multiple"
        open={false}
        aria-label={t('tj条件')}
        className="smart-dialog__select"
        placeholder={t('xztj选择条件')}
        value={chosen}
        maxTagCount="responsive"
        options={chosen.map((choice) => ({ value: choice, label: label(choice) }))}
        onChange={(next: string[]) => changeValues({ condition: next.length > 0 ? next : ['0'] })}
      />
    </Popover>
  );
}

function KeywordRows() {
  const { t } = useTranslation(NAMESPACES);
  const keywords = Dialog((state) => state.values.keywords);
  const filterCondition = Dialog((state) => state.values.filterCondition);
  return (
    <>
      <div className="smart-dialog__label">{t('gjc关键词')}</div>
      {keywords.map((row, index) => (
        <div key={index} className="smart-dialog__keyword">
          <Input
            aria-label={t('gjcsr关键词输入')}
            placeholder={t('gjcsr关键词输入')}
            value={row.keyword}
            onChange={(event) => changeKeyword(index, { keyword: event.target.value })}
          />
          <Select
            aria-label={t('gjcfw关键词范围')}
            className="smart-dialog__keyword-field"
            value={row.filterType}
            popupMatchSelectWidth={false}
            options={KEYWORD_FIELDS.map((field) => ({ value: field.value, label: t(field.label) }))}
            onChange={(filterType) => changeKeyword(index, { filterType })}
          />
          <IconButton
            label={t('scgjc删除关键词')}
            icon={<Icon name="icon_menu_delete" />}
            onClick={() => changeValues({ keywords: keywords.filter((_, i) => i !== index) })}
          />
        </div>
      ))}
      <Button
        type="dashed"
        block
        icon={<Icon name="icon_plus" />}
        onClick={() => changeValues({ keywords: [...keywords, { keyword: '', filterType: 0 }] })}
      >
        {t('xzgjc新增关键词')}
      </Button>
      {keywords.length >= 2 && (
        <>
          <div className="smart-dialog__label" id="keyword-conditions">
            {t('gjctj关键词条件')}
          </div>
          <Radio.Group
            aria-labelledby="keyword-conditions"
            value={filterCondition}
            onChange={(event) => changeValues({ filterCondition: event.target.value })}
            options={[
              { value: 0, label: `${t('h或')}：${t('rytj任意条件')}` },
              { value: 1, label: `${t('q且')}：${t('qbtj全部条件')}` },
            ]}
          />
        </>
      )}
    </>
  );
}

/** The icon button of the form; the picker opens at the pointer and previews what is chosen. */
function IconChoice() {
  const { t } = useTranslation(NAMESPACES);
  const icon = Dialog((state) => state.values.icon);
  const tempIcon = Dialog((state) => state.tempIcon);
  const [at, setAt] = useState<{ x: number; y: number } | null>(null);
  const shown = tempIcon === undefined ? icon : (tempIcon ?? undefined);
  const close = (commit: boolean) => {
    if (commit) changeValues({ icon: Dialog.getState().tempIcon ?? undefined });
    Dialog.setState({ tempIcon: undefined });
    setAt(null);
  };
  return (
    <>
      <button
        type="button"
        className="smart-dialog__icon"
        aria-label={t('xgtb选个图标')}
        onClick={(event) => {
          Dialog.setState({ tempIcon: icon ?? null });
          setAt({ x: event.clientX, y: event.clientY });
        }}
      >
        <FolderIcon icon={shown ?? {}} size={24} fallback="icon_smart_folder" />
      </button>
      {at && (
        <>
          <div className="icon-picker-backdrop" onClick={() => close(false)} />
          <div
            className="icon-picker-popup"
            style={{
              top: Math.max(0, Math.min(at.y, window.innerHeight - 528)),
              left: Math.max(0, Math.min(at.x, window.innerWidth - 364)),
              width: 356,
            }}
          >
            <IconPicker
              resetable={icon !== undefined}
              onChange={(cancelled, next) => {
                if (cancelled) close(false);
                else Dialog.setState({ tempIcon: next ?? null });
              }}
              onOk={() => close(true)}
            />
          </div>
        </>
      )}
    </>
  );
}

function FormTab() {
  const { t } = useTranslation(NAMESPACES);
  const filters = Dialog((state) => state.values.filters);
  const name = Dialog((state) => state.values.name);
  return (
    <div className="smart-dialog__form">
      <div className="smart-dialog__label">{t('lx类型')}</div>
      <Select
        mode="multiple"
        aria-label={t('lx类型')}
        className="smart-dialog__select"
        placeholder={t('xzlx选择类型')}
        value={filters}
        maxTagCount="responsive"
        maxTagPlaceholder={(omitted) => `+${omitted.length}...`}
        options={TYPE_FILTERS.map((choice) => ({ value: choice.value, label: t(choice.label) }))}
        onChange={(next: number[]) => changeValues({ filters: chooseTypes(filters, next) })}
      />
      <div className="smart-dialog__label">{t('tj条件')}</div>
      <ConditionPicker />
      <KeywordRows />
      <div className="smart-dialog__label">{t('tbhmc图标和名称')}</div>
      <div className="smart-dialog__name">
        <IconChoice />
        <Input
          aria-label={t('mc名称')}
          placeholder={t('mc名称')}
          maxLength={folderMaxLength}
          value={name}
          onChange={(event) => changeValues({ name: event.target.value })}
          onPressEnter={() => void saveDialog()}
        />
      </div>
    </div>
  );
}

function RecommendationsTab() {
  const { t } = useTranslation(NAMESPACES);
  const list = Dialog((state) => state.advancedList);
  const editing = Dialog((state) => Boolean(state.dataSource));
  const [marked, setMarked] = useState<SmartFolder | null>(null);
  const [asking, setAsking] = useState(false);
  if (!list) return null;
  return (
    <div className="smart-dialog__recommendations">
      <p className="smart-dialog__hint">{t('cjyzxz从建议中选择')}</p>
      <div role="listbox" aria-label={t('tjlb推荐列表')} className="smart-dialog__suggestions">
        {list.length === 0 ? (
          <EmptyState text={t('zwtj暂无推荐')} />
        ) : (
          list.map((folder) => (
            <button
              key={folder.idStr}
              type="button"
              role="option"
              aria-selected={marked?.idStr === folder.idStr}
              className={`smart-dialog__suggestion ${marked?.idStr === folder.idStr ? 'is-marked' : ''}`}
              onClick={() => setMarked(folder)}
            >
              <FolderIcon icon={folder} size={24} fallback="icon_smart_folder" />
              <span className="smart-dialog__suggestion-text">
                <span className="smart-dialog__suggestion-name">{folder.name}</span>
                <span className="smart-dialog__suggestion-description">
                  {String(folder.description ?? '')}
                </span>
              </span>
            </button>
          ))
        )}
      </div>
      <div className="smart-dialog__footer">
        <Button onClick={() => Dialog.setState({ activeTab: '1' })}>{t('fh返回')}</Button>
        <Button
          type="primary"
          disabled={!marked}
          onClick={() => (editing ? setAsking(true) : marked && applyRecommendation(marked))}
        >
          {t('yy应用')}
        </Button>
      </div>
      <ConfirmDialog
        open={asking}
        title={t('tjwjj推荐文件夹')}
        confirmText={t('collection$qr确认')}
        onConfirm={() => {
          if (marked) applyRecommendation(marked);
          return true;
        }}
        onCancel={() => setAsking(false)}
      >
        <p className="dialog-text">{t('qryytjwjj确认应用推荐文件夹')}</p>
      </ConfirmDialog>
    </div>
  );
}

function MatchCount() {
  const { t } = useTranslation(NAMESPACES);
  const prefetching = Dialog((state) => state.prefetching);
  const total = Dialog((state) => state.previewTotalCounts);
  if (prefetching) return <Spin size="small" aria-label={t('gpp个匹配', { count: 0 })} />;
  if (total === undefined) return null;
  return (
    <button
      type="button"
      className="smart-dialog__count"
      onClick={() => Dialog.setState({ pageKey: 'preview', pageAction: 'push' })}
    >
      {t('gpp个匹配', { count: total })}
      <Icon name="icon_chevron_right" size={14} />
    </button>
  );
}

/** The create and edit dialog of smart folders, with its live match count and preview. */
export function SmartFolderDialog() {
  const { t, tc } = useTranslation(NAMESPACES);
  const active = Dialog((state) => state.active);
  const activeTab = Dialog((state) => state.activeTab);
  const pageKey = Dialog((state) => state.pageKey);
  const editing = Dialog((state) => state.dataSource);
  const submitting = Dialog((state) => state.submitting);
  const blankName = Dialog((state) => state.values.name.trim() === '');
  const [removing, setRemoving] = useState(false);
  const formFooter = (
    <div className="smart-dialog__footer">
      {editing && (
        <IconButton
          className="smart-dialog__delete"
          label={t('collection$sc删除')}
          icon={<Icon name="icon_menu_delete" />}
          onClick={() => setRemoving(true)}
        />
      )}
      <span className="smart-dialog__spacer" />
      <Button onClick={clearDialog}>{tc('qx取消')}</Button>
      <Button
        type="primary"
        disabled={blankName}
        loading={submitting}
        onClick={() => void saveDialog()}
      >
        {t('bc保存')}
      </Button>
    </div>
  );
  return (
    <Modal
      open={active}
      width={CONFIRM_WIDTH}
      centered
      destroyOnHidden
      footer={null}
      closable={false}
      className="smart-dialog"
      // The title names the dialog for assistive technology; the tabs show it on screen.
      title={editing ? t('bj编辑') : t('cjznwjj创建智能文件夹')}
      onCancel={clearDialog}
    >
      <div className="smart-dialog__body">
        {pageKey === 'preview' ? (
          <PreviewPage onBack={() => Dialog.setState({ pageKey: 'home', pageAction: 'pop' })} />
        ) : (
          <Tabs
            activeKey={activeTab}
            onChange={(key) => {
              Dialog.setState({ activeTab: key as '1' | '2' });
              if (key === '2') void loadRecommendations();
            }}
            tabBarExtraContent={<MatchCount />}
            items={[
              {
                key: '1',
                label: editing ? t('bj编辑') : t('cjznwjj创建智能文件夹'),
                children: (
                  <div className="smart-dialog__pane">
                    <FormTab />
                    {formFooter}
                  </div>
                ),
              },
              { key: '2', label: t('tjlb推荐列表'), children: <RecommendationsTab /> },
            ]}
          />
        )}
      </div>
      <DeleteSmartFolderDialog
        folder={removing && editing ? editing : null}
        onClose={() => setRemoving(false)}
        onDeleted={clearDialog}
      />
    </Modal>
  );
}
