export function addUser(program: string, data: string, email: string, password: string): string;
