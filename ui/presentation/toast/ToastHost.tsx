import { useSyncExternalStore } from 'react';
import { toast as workspaceToast, type Toaster } from './toast';
import './toast.css';

/**
 * Shows a toaster's toasts at the top centre. The shared package's variant is a full-window
 * layer inset 16 px that holds its toasts while the pointer is over them.
 */
export function ToastHost({
  toaster = workspaceToast,
  variant = 'workspace',
}: {
  toaster?: Toaster;
  variant?: 'workspace' | 'package';
}) {
  const toasts = useSyncExternalStore(toaster.subscribe, toaster.current);
  const hold = variant === 'package';
  return (
    <div className={`toast-host toast-host--${variant}`} aria-live="polite">
      {toasts.map((toast) => (
        <div
          key={toast.key}
          className={`toast toast--${toast.kind}`}
          role="status"
          onMouseEnter={hold ? toaster.pause : undefined}
          onMouseLeave={hold ? toaster.resume : undefined}
        >
          <span className="toast__icon" aria-hidden="true" />
          {toast.text}
          {toast.action && (
            <button
              type="button"
              className="toast__action"
              onClick={() => {
                toast.action?.onAction();
                toaster.remove(toast.key);
              }}
            >
              {toast.action.label}
            </button>
          )}
        </div>
      ))}
    </div>
  );
}
