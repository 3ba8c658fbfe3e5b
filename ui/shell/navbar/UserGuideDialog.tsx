import { Modal } from 'antd';
import { ScreenPlaceholder } from '../ScreenPlaceholder';

/** The user guide's dialog; its content comes with onboarding. */
export function UserGuideDialog({ open, onClose }: { open: boolean; onClose: () => void }) {
  return (
    <Modal open={open} footer={null} onCancel={onClose}>
      <ScreenPlaceholder screen="yhzn用户指南" />
    </Modal>
  );
}
