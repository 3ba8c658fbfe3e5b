import { Dropdown } from 'antd';
import { useRef, useState } from 'react';
import { environment } from '../../client';
import { toMenuItems, type MenuItem } from '../../presentation/components/actionMenu';
import { IconButton } from '../../presentation/components/IconButton';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { Icon } from '../../shell/icons/Icon';
import { openOutside } from '../cardList/cardActions';
import { openAddDialog } from './addActions';
import { AddLinkDialog } from './AddLinkDialog';
import { MemoDialog } from './MemoDialog';
import { startUpload } from './uploadJob';
import { UploadDialog } from './UploadDialog';
import './add.css';

/** The header's "+": a menu on hover to add a link, a memo or a file, and the saving guide. */
export function AddMenu() {
  const { t } = useTranslation('card');
  const [open, setOpen] = useState(false);
  const chooser = useRef<HTMLInputElement>(null);
  const items: MenuItem[] = [
    {
      label: t('tjlj添加链接'),
      icon: <Icon name="icon_open_link" />,
      onAction: () => openAddDialog('AddLink'),
    },
    {
      label: t('xjsj新建速记'),
      icon: <Icon name="icon_type_note" />,
      onAction: () => openAddDialog('AddNote'),
    },
    {
      label: t('sctpwj上传图片文件'),
      icon: <Icon name="icon_upload" />,
      onAction: () => chooser.current?.click(),
      appendDivider: true,
    },
    {
      label: t('rhbc如何保存'),
      icon: <Icon name="icon_help" />,
      onAction: () => openOutside(`${environment.helpURL}/how-to-save`),
    },
  ];
  const menuItems = toMenuItems(items);
  const onOpenChange = (next: boolean) => {
    setOpen(next);
    // Leaving the menu forgets a file chooser that was opened from it.
    if (!next && chooser.current) chooser.current.value = '';
  };
  return (
    <>
      <Dropdown
        open={open}
        onOpenChange={onOpenChange}
        trigger={['hover', 'click']}
        placement="bottomRight"
        align={{ offset: [0, 6] }}
        menu={{
          items: menuItems,
          onClick: ({ key }) => {
            setOpen(false);
            items[Number(key)]?.onAction?.();
          },
        }}
      >
        <IconButton
          className="add-menu__button"
          label={t('tj添加')}
          icon={<Icon name="icon_plus" size={20} />}
          aria-haspopup="menu"
          onKeyDown={(event) => {
            if (event.key === 'ArrowDown') setOpen(true);
          }}
        />
      </Dropdown>
      <input
        ref={chooser}
        type="file"
        hidden
        aria-hidden="true"
        tabIndex={-1}
        onChange={(event) => {
          const file = event.target.files?.[0];
          event.target.value = '';
          if (file) startUpload(file);
        }}
      />
      <AddLinkDialog />
      <MemoDialog />
      <UploadDialog />
    </>
  );
}
