import operations from '../../shell/app/bridge_operations.json';

/**
 * The operations the desktop host answers. The host's bridge table and this page read the same
 * list (shell/app/bridge_operations.json), and a test on each side holds them to it.
 */
export const BRIDGE_OPERATIONS: readonly string[] = operations;
