import { useSyncExternalStore } from 'react';
import { currentToasts, subscribeToasts } from './toast';
import './toast.css';

/** Shows the workspace toasts at the top centre of the window. */
export function ToastHost() {
  const toasts = useSyncExternalStore(subscribeToasts, currentToasts);
  return (
    <div className="toast-host" aria-live="polite">
      {toasts.map((toast) => (
        <div key={toast.key} className={`toast toast--${toast.kind}`} role="status">
          <span className="toast__icon" aria-hidden="true" />
          {toast.text}
        </div>
      ))}
    </div>
  );
}
