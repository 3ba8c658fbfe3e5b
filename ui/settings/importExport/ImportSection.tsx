import { useQuery } from '@tanstack/react-query';
import { Button, Progress } from 'antd';
import { useEffect, useRef, useState } from 'react';
import { environment, ImportBookmarkReady, isSuccess } from '../../client';
import { reloadForRoute } from '../../model/changePoll';
import type { ImportTask } from '../../model/keys';
import { queryClient, queryKeys } from '../../model/queryCache';
import { ConfirmDialog } from '../../presentation/components/ConfirmDialog';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { toast } from '../../presentation/toast/toast';
import { SectionCard } from '../blocks/SectionCard';
import { SettingDialog } from '../blocks/SettingDialog';
import { openSettingDialog, SettingDialogStore } from '../blocks/settingDialogStore';
import { countImportLinks, IMPORT_ACCEPT, isTooLarge } from './importFile';
import {
  importProgressQuery,
  importTaskQuery,
  markAnnounced,
  progressPercent,
  startImport,
} from './importTask';

const NS = 'settings/import-export';
const PREPARING = 'import-preparing';
/** The pause between the readiness answer and the next step. */
const READY_PAUSE_MS = 1000;

interface ImportNoticeState {
  count: number;
  file: File;
}

const abnormal = (t: (key: string, values?: Record<string, unknown>) => string) =>
  toast.error(t('sjycbzcdrqlx数据异常不支持导入请联系', { email: environment.supportEmail }), {
    duration: 3,
  });

/** "There are import tasks in progress": a notice with the support address. */
function RunningNotice({ open, onClose }: { open: boolean; onClose: () => void }) {
  const { t } = useTranslation(NS);
  return (
    <ConfirmDialog
      open={open}
      notice
      title={t('ts提示')}
      confirmText={t('hd好的')}
      onConfirm={() => true}
      onCancel={onClose}
    >
      <p>
        {t('ydrrwzjxz有导入任务正在进行')} {environment.supportEmail}
        {t('hqbz获取帮助')}
      </p>
    </ConfirmDialog>
  );
}

/** "The selected import file has a total of N bookmarks": Cancel or Import. */
function ImportNotice({ onRunning }: { onRunning: () => void }) {
  const { t } = useTranslation(NS);
  const state = SettingDialogStore((store) => store.state) as ImportNoticeState | undefined;
  const send = () => {
    if (!state) return;
    SettingDialogStore.getState().setInActive('ImportNotice');
    toast.loading(t('zbdr准备导入'), { key: PREPARING });
    void startImport(state.file, state.count).then((started) => {
      toast.remove(PREPARING);
      if (started.outcome === 'uploadFailed')
        toast.error(t('drwjscsbqshzs导入文件上传失败请稍后再试'), { duration: 1 });
      else if (started.outcome === 'running') onRunning();
      else if (started.outcome === 'refused') abnormal(t);
    });
  };
  return (
    <SettingDialog
      dialogKey="ImportNotice"
      title={t('dr导入')}
      width={392}
      confirmText={t('dr导入')}
      onConfirm={send}
    >
      <p>{t('sxdrwjgyqsq所选导入文件共有书签', { count: state?.count ?? 0 })}</p>
    </SettingDialog>
  );
}

/** The running or last import's bar, and what it came to once it ended. */
function ImportProgressView({ task }: { task: ImportTask }) {
  const { t } = useTranslation(NS);
  const progress = useQuery(importProgressQuery(task.taskId));
  const data = progress.data;
  const failed = progress.isError || (data?.over === true && data.result !== 'success');

  useEffect(() => {
    if (task.announced || !(progress.isError || data?.over)) return;
    markAnnounced(task.taskId);
    if (failed) {
      abnormal(t);
      return;
    }
    toast.success(t('sqdrcg书签导入成功'), { duration: 1 });
    void queryClient.invalidateQueries({ queryKey: queryKeys.statistics });
    reloadForRoute(window.location.pathname);
  }, [task, data?.over, progress.isError, failed, t]);

  const done = (data?.imported ?? 0) + (data?.skipped ?? 0);
  return (
    <div className="import-progress">
      <Progress
        percent={progressPercent(data)}
        status={failed ? 'exception' : data?.over ? 'success' : 'active'}
        aria-label={t('drjd导入进度')}
      />
      <p className="import-progress__text" role="status">
        {failed
          ? t('drzz导入中止', { reason: data?.result || progress.error?.message || '' })
          : data?.over
            ? t('drjg导入结果', { imported: data.imported ?? 0, skipped: data.skipped ?? 0 })
            : t('zzdr正在导入', { done, found: data?.found ?? 0 })}
      </p>
    </div>
  );
}

/** "Import": choose a bookmark file, check it, send it, and follow the import to its end. */
export function ImportSection() {
  const { t } = useTranslation(NS);
  const picker = useRef<HTMLInputElement>(null);
  const preparing = useRef(false);
  const [file, setFile] = useState<File | null>(null);
  const [runningNotice, setRunningNotice] = useState(false);
  const task = useQuery(importTaskQuery()).data;

  const choose = (chosen: File | undefined) => {
    if (!chosen) return;
    if (isTooLarge(chosen.size)) {
      toast.error(t('wjgdqlx文件过大请联系', { email: environment.supportEmail }), {
        duration: 3,
      });
      setFile(null);
      return;
    }
    setFile(chosen);
  };

  const prepare = async (chosen: File) => {
    if (preparing.current) return;
    preparing.current = true;
    toast.loading(t('zbdr准备导入'), { key: PREPARING });
    try {
      const reply = await ImportBookmarkReady().catch(() => undefined);
      await new Promise((resolve) => setTimeout(resolve, READY_PAUSE_MS));
      toast.remove(PREPARING);
      if (!reply || !isSuccess(reply)) return;
      if (reply.data.data === false) {
        setRunningNotice(true);
        return;
      }
      const count = countImportLinks(chosen.name, await chosen.text());
      if (count === 0) toast.warning(t('wfxkdrdsq未发现可导入的书签'), { duration: 1 });
      else openSettingDialog('ImportNotice', { count, file: chosen } satisfies ImportNoticeState);
    } finally {
      preparing.current = false;
    }
  };

  return (
    <SectionCard title={t('dr导入')}>
      <div className="import-section">
        <p>{t('cqtyyhfwdrsq从其他应用或服务导入书签')}</p>
        <p>{t('zcdcgysqgsdyyhfw支持导出通用书签格式的应用和服务')}</p>
        <p>{t('yjCSVhJSONljlb以及CSV或JSON链接列表')}</p>
        <p className="import-section__note">
          {t('drhwzjxkngxyjcsj导入后文章解析可能需要较长时间')}
        </p>
        <input
          ref={picker}
          type="file"
          accept={IMPORT_ACCEPT}
          hidden
          aria-label={t('drwj导入文件')}
          onChange={(event) => {
            choose(event.target.files?.[0]);
            event.target.value = '';
          }}
        />
        <div className="import-section__actions">
          {file ? (
            <>
              <Button type="primary" onClick={() => void prepare(file)}>
                {t('ksdr开始导入')}
              </Button>
              <span className="import-section__file" title={file.name}>
                {file.name}
              </span>
              <Button type="link" onClick={() => picker.current?.click()}>
                {t('cxxz重新选择')}
              </Button>
            </>
          ) : (
            <Button type="primary" onClick={() => picker.current?.click()}>
              {t('xzwj选择文件')}
            </Button>
          )}
        </div>
        {task && <ImportProgressView key={task.taskId} task={task} />}
      </div>
      <ImportNotice onRunning={() => setRunningNotice(true)} />
      <RunningNotice open={runningNotice} onClose={() => setRunningNotice(false)} />
    </SectionCard>
  );
}
