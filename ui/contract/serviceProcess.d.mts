export interface RunningService {
  origin: string;
  socketOrigin: string;
  stop(): Promise<void>;
}
export function startService(
  program: string,
  data: string,
  extra?: string[],
): Promise<RunningService>;
export function scratchDataDir(): { path: string; remove(): void };
