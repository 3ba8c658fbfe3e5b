export function lastCode(data: string, address: string): string | undefined;
