import { translate } from '../../presentation/i18n/translate';
import { ClientCode } from './errors';

type Table = ReadonlyMap<number, string>;

const e = (key: string) => translate('error', key);

/** The four tables of `apiClient` and `streamClient`. */
export interface EnvelopeTables {
  status: Table;
  error: Table;
  warning: Table;
  silent: Table;
}

/** The three tables of `httpClient` (the shared client package's). */
export interface PackageTables {
  error: Table;
  warning: Table;
  ignore: Table;
}

/** Codes that end the session wherever they arrive (1000 is positive). */
export const SESSION_ENDING_CODES: ReadonlySet<number> = new Set([1000, -1006, -1005, -1004]);

let envelopeTables: EnvelopeTables | undefined;
let packageTables: PackageTables | undefined;

/** Built on first use, after the language has been chosen, then kept for the page's life. */
export function envelopeTablesOf(): EnvelopeTables {
  envelopeTables ??= {
    status: new Map([
      [429, e('qqgypf请求过于频繁')],
      [500, e('fwqfscwqjcfwqhcs服务器发生错误请检查服务器后重试')],
      [502, e('wgcw网关错误')],
      [503, e('fwzbkyqshzs服务暂不可用请稍后再试')],
      [504, e('wgcs网关超时')],
    ]),
    error: new Map([
      [-1001, e('mmcw密码错误')],
      [-1003, e('yzmcw验证码错误')],
      [-1004, e('dlpzwx登录凭证无效')],
      [-1005, e('dlxxygqqcxdl登录信息已过期请重新登录')],
      [-1012, e('gwjjmcycz该文件夹名称已存在')],
      [-1026, e('gyxdzbky该邮箱地址不可用')],
      [-1027, e('sqdrwjgscw书签导入文件格式错误')],
      [-1033, e('gbqycz该标签已存在')],
      [-2005, e('jryjfscsydsx今日邮件发送次数已达上限')],
      [-2006, e('yxhmmcw邮箱或密码错误')],
      [-3020, e('fxsbnrknbhmgxx分享失败内容可能包含敏感信息')],
      [-3060, e('sjkcxsb数据库查询失败')],
      [-3061, e('nswsqNotion尚未授权')],
      [-3063, e('sjkcshsb数据库初始化失败')],
      [-3065, e('swljnsjk尚未连接Notion数据库')],
      [-3070, e('rwljhydkReadwise未连接或已断开')],
      [-3071, e('lpwxqcs令牌无效请重试')],
      [-3090, e('occqshzsOpenAI出错请稍后再试')],
      [-3092, e('twnrbd提问内容不当')],
    ]),
    warning: new Map([
      [-1050, e('nrgdclsb内容过短处理失败')],
      [-3090, e('occqshzsOpenAI出错请稍后再试')],
    ]),
    silent: new Map([
      [400, e('cswx参数无效')],
      [-1, e('wzcw未知错误')],
      [-1002, e('wzdppdzh未找到匹配的账户')],
      [-1006, e('wxddlpz无效的登录凭证')],
      [-1009, e('gyxyzc该邮箱已注册')],
      [-1029, e('jcbdsb解除绑定失败')],
      [-2000, e('wxdkhdID无效的客户端ID')],
      [-2001, e('wxdcdxdz无效的重定向地址')],
      [-2004, e('wjjbczhygd文件夹不存在或已归档')],
      [-3000, e('pzycg8000zdsx批注已超过8000字的上限')],
      [-3003, e('dxyzmcw短信验证码错误')],
      [-9003, translate('settings/import-export', 'mtzddc3cqmtzs每天最多导出3次请明天再试')],
    ]),
  };
  return envelopeTables;
}

/** `httpClient`'s tables, built once like the others. */
export function packageTablesOf(): PackageTables {
  packageTables ??= {
    error: new Map([
      [-5000, e('srwxqcs输入无效请重试')],
      [-4030, e('sjhhyxdzcw手机号或邮箱地址错误')],
      [-3006, e('dxfssb短信发送失败')],
      [-3005, e('yjfssb邮件发送失败')],
      [-3002, e('dxfssb短信发送失败')],
      [-2006, e('zhhmmcw账号或密码错误')],
      [-2005, e('yjfssb邮件发送失败')],
      [-1003, e('yzmbzq验证码不正确')],
      [-1002, e('yhbcz用户不存在')],
      [-1, e('xtcw系统错误')],
      [ClientCode.RequestTimeout, e('wlcw网络错误')],
      [ClientCode.PasswordTooShort, e('zsxy8gzf至少需要8个字符')],
      [ClientCode.PasswordNotMatch, e('lcsrdmmbyz两次输入的密码不一致')],
    ]),
    warning: new Map([[ClientCode.ServiceNotAgreed, e('qnxydbtytk请您先阅读并同意条款')]]),
    ignore: new Map([[-1006, e('dlpzbcz登录凭证不存在')]]),
  };
  return packageTables;
}

/** The shared package's names for its tables. */
export const getErrorMessages = () => packageTablesOf().error;
export const getWarnMessages = () => packageTablesOf().warning;
export const getIgnoreMessages = () => packageTablesOf().ignore;
