/** What a system notification shows, and what a click on it does. */
export interface DesktopNotice {
  heading: string;
  body?: string;
  icon?: string;
  onClick?: () => void;
}

/**
 * Shows a system notification through the web engine (the desktop host hands it to the system's
 * notification facility). Permission is asked the first time; refused, nothing is shown.
 */
export async function showDesktopNotification(notice: DesktopNotice): Promise<void> {
  if (typeof Notification === 'undefined') return;
  if (Notification.permission === 'default') await Notification.requestPermission();
  if (Notification.permission !== 'granted') return;
  const shown = new Notification(notice.heading, { body: notice.body, icon: notice.icon });
  const { onClick } = notice;
  if (!onClick) return;
  shown.onclick = () => {
    window.focus();
    onClick();
    shown.close();
  };
}
