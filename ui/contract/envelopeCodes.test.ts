import { describe, expect, it } from 'vitest';
import { envelopeTablesOf, packageTablesOf, SESSION_ENDING_CODES } from '../client/http/tables';
import customActionsSource from '../client/customActions.ts?raw';
import schemeLinksSource from '../shell/schemeLinks.ts?raw';
import envelopeHeader from '../../service/http/envelope.h?raw';

/** Every code the service can answer: the members of its one envelope code enum. */
function serviceCodes(): Map<string, number> {
  const body = /enum class Code : int \{([^}]*)\}/.exec(envelopeHeader)?.[1];
  if (!body) throw new Error('service/http/envelope.h has no `enum class Code`');
  const codes = new Map<string, number>();
  for (const [, name, value] of body.matchAll(/(\w+) = (-?\d+),/g)) codes.set(name, Number(value));
  return codes;
}

/** Codes a client module reacts to by number rather than through the tables, with its source. */
const HANDLED_BY = new Map<number, string>([
  [-3096, schemeLinksSource],
  [-3015, customActionsSource],
]);

/** Codes whose own message the request client shows as it stands, and why that is right. */
const MESSAGE_SHOWN = new Map<number, string>([
  [200, 'success'],
  [404, 'the service names what was not found'],
  [-1036, 'the import page waits for its running import'],
  [-3097, 'the share preview says the owner closed the share'],
  [-3098, 'the share preview says the share is gone'],
]);

describe('envelope codes', () => {
  it('the interface knows every code the service can send', () => {
    const envelope = envelopeTablesOf();
    const pkg = packageTablesOf();
    const tabled = [
      envelope.error,
      envelope.warning,
      envelope.silent,
      pkg.error,
      pkg.warning,
      pkg.ignore,
    ];
    const unknown: string[] = [];
    for (const [name, code] of serviceCodes()) {
      const inTable = tabled.some((table) => table.has(code)) || SESSION_ENDING_CODES.has(code);
      const handled = HANDLED_BY.get(code)?.includes(String(code)) ?? false;
      if (!inTable && !handled && !MESSAGE_SHOWN.has(code)) unknown.push(`${name} (${code})`);
    }
    expect(unknown).toEqual([]);
  });

  it('reads the enum it checks', () => {
    // A renamed enum or a changed layout must fail here rather than make the check above vacuous.
    expect(serviceCodes().get('TokenMissing')).toBe(-1006);
    expect(serviceCodes().size).toBeGreaterThan(20);
  });
});
