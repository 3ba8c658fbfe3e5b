/** The start page's pulsing loader, shown while the session is being settled. */
export function PageLoader() {
  return (
    <div className="page-loader">
      <img src="/loader.svg" alt="" width={140} />
    </div>
  );
}
