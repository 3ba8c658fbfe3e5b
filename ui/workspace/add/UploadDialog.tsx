import { Button, Modal, Progress } from 'antd';
import { CONFIRM_WIDTH } from '../../presentation/components/ConfirmDialog';
import { useTranslation } from '../../presentation/i18n/useTranslation';
import { cancelUpload, retryUpload, UPLOAD_ATTEMPTS, uploads } from './uploadJob';

/** "Saving" a file with its progress; a failed upload is offered again up to three times. */
export function UploadDialog() {
  const { t, tc } = useTranslation('card');
  const job = uploads((state) => state.job);
  const failed = job?.status === 'failed';
  const canRetry = failed && job.failures < UPLOAD_ATTEMPTS;
  return (
    <Modal
      open={job !== null}
      width={CONFIRM_WIDTH}
      centered
      closable={false}
      maskClosable={false}
      keyboard={false}
      destroyOnHidden
      footer={[
        <Button key="action" onClick={canRetry ? retryUpload : cancelUpload}>
          {canRetry ? t('cs重试') : tc('qx取消')}
        </Button>,
      ]}
    >
      {job && (
        <div className="upload-dialog">
          <p className="upload-dialog__status" role="status">
            {failed ? t('bcsbj保存失败句') : `${t('zzbc正在保存')} ${job.file.name}`}
          </p>
          <Progress
            percent={Math.round(job.percent)}
            status={failed ? 'exception' : 'active'}
            aria-label={job.file.name}
          />
        </div>
      )}
    </Modal>
  );
}
