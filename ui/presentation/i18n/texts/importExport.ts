import type { Texts } from './types';

/** "Import & Export" settings, and saving cards as files: [Chinese, English]. */
export const settingsImportExport: Texts = {
  drdc导入导出: ['导入导出', 'Import & Export'],
  // Import
  dr导入: ['导入', 'Import'],
  cqtyyhfwdrsq从其他应用或服务导入书签: [
    '从其他应用或服务导入书签，Vantu 支持：',
    'Import bookmarks from other applications or services. Vantu supports:',
  ],
  zcdcgysqgsdyyhfw支持导出通用书签格式的应用和服务: [
    'Vantu、Safari、Chrome、Edge、Firefox、Pinboard、Pocket、Instapaper、Raindrop 等支持导出通用书签格式的应用和服务。',
    'Vantu, Safari, Chrome, Edge, Firefox, Pinboard, Pocket, Instapaper, Raindrop etc., that support the export of common bookmark formats.',
  ],
  yjCSVhJSONljlb以及CSV或JSON链接列表: [
    '也可导入 CSV 或 JSON 格式的链接列表，以及从 Vantu 导出的 Markdown 划线。',
    'Also a CSV or JSON list of links, and highlights exported from Vantu as Markdown.',
  ],
  drhwzjxkngxyjcsj导入后文章解析可能需要较长时间: [
    '导入后，文章解析为 Vantu 格式可能需要较长时间。',
    'After importing, articles may take a long time to parse as Vantu format.',
  ],
  xzwj选择文件: ['选择文件', 'Select File'],
  cxxz重新选择: ['重新选择', 'Reselect'],
  ksdr开始导入: ['开始导入', 'Start Importing'],
  drwj导入文件: ['导入文件', 'Import file'],
  wjgdqlx文件过大请联系: [
    '文件过大（不能超过 100 MB），请联系 {{ email }} 获取帮助。',
    'The file is too large (100 MB at most). Please contact {{ email }} for help.',
  ],
  zbdr准备导入: ['正在准备导入', 'Preparing to import'],
  ts提示: ['提示', 'Notice'],
  ydrrwzjxz有导入任务正在进行: [
    '有导入任务正在进行，请稍后再试。若长时间未完成，请联系',
    'There are import tasks in progress, please wait and try again. If the import is not completed for a long time, please contact',
  ],
  hqbz获取帮助: ['获取帮助。', ' for help.'],
  hd好的: ['好的', 'OK'],
  wfxkdrdsq未发现可导入的书签: ['未发现可导入的书签', 'No bookmarks found for import'],
  sxdrwjgyqsq所选导入文件共有书签: [
    '所选导入文件共有 {{ count }} 个书签。',
    'The selected import file has a total of {{ count }} bookmarks.',
  ],
  drwjscsbqshzs导入文件上传失败请稍后再试: [
    '导入文件上传失败，请稍后再试',
    'Failed to upload the import file, please try again later',
  ],
  sjycbzcdrqlx数据异常不支持导入请联系: [
    '数据异常，不支持导入，请联系 {{ email }} 获取帮助',
    'Abnormal data, import is not supported, please contact {{ email }} for help',
  ],
  sqdrcg书签导入成功: ['书签导入成功', 'Bookmark imported successfully'],
  zzdr正在导入: ['正在导入 {{ done }} / {{ found }}', 'Importing {{ done }} of {{ found }}'],
  drjg导入结果: [
    '已导入 {{ imported }} 个，跳过 {{ skipped }} 个（已存在或不是网页链接）',
    'Imported {{ imported }}, skipped {{ skipped }} (already saved or not web links)',
  ],
  drzz导入中止: ['导入未完成：{{ reason }}', 'The import stopped: {{ reason }}'],
  drjd导入进度: ['导入进度', 'Import progress'],
  // Batch export
  plsc批量导出: ['批量导出', 'Batch Export'],
  HTMLsqgsHTML书签格式: ['HTML 书签格式', 'HTML bookmark format'],
  dcnrxqpzhkz导出内容详情批注或快照: [
    '导出内容详情、批注或快照',
    'Export content details, annotations, or snapshots',
  ],
  dcgs导出格式: ['导出格式', 'Export format'],
  dc导出: ['导出', 'Export'],
  ytyHTMLgsdcsykpdyslj以通用HTML格式导出所有卡片的原始链接: [
    '以通用 HTML 格式导出所有卡片的原始链接。',
    'Export all card original links in universal HTML format.',
  ],
  zcChromeFirefoxPocketSafarideng支持Chrome等: [
    '支持 Chrome、Firefox、Pocket、Safari 等更多服务导入。',
    'Supported by Chrome, Firefox, Pocket, Safari, and more services for importing.',
  ],
  mtzddc3cwljdkpbhbdc每天最多导出3次无链接的卡片不会被导出: [
    '每天最多导出 3 次，没有链接的卡片不会被导出。',
    'You can export up to 3 times per day. Cards without links will not be exported.',
  ],
  qzkplbzxznrsyplsc请在卡片列表中选择内容使用批量导出: [
    '请在卡片列表中选择内容，并使用“批量导出”。',
    'Please select the content in the card list, and use the "Batch Export".',
  ],
  jdljdkpdcwsqHTMLwj将带链接的卡片导出为书签HTML文件: [
    '将带链接的卡片导出为书签 HTML 文件。',
    'Export cards with links as a bookmark HTML file.',
  ],
  kcllqhfwdr可从浏览器或服务导入: [
    '可从 Firefox、Pocket、Instapaper、Safari 等浏览器或服务导入。',
    'Import from browsers or services such as Firefox, Pocket, Instapaper, Safari, etc.',
  ],
  bssqdkpbhbdc不是书签的卡片不会被导出: [
    '不是书签的卡片不会被导出。',
    'Cards that are not bookmarks will not be exported.',
  ],
  wsbdyxsfxzbd尚未绑定邮箱是否现在绑定: [
    'Vantu 将通过邮件发送导出的文件。尚未绑定邮箱，是否现在绑定？',
    'Vantu will send the exported file via email. Not yet connected to an email, would you like to do it now?',
  ],
  bd绑定: ['绑定', 'Connect'],
  yx邮箱: ['邮箱', 'Email'],
  qqrjsdcwjdyxdz请确认接收导出文件的邮箱地址: [
    '请确认接收导出文件的邮箱地址。导出通常需要几分钟到几小时。',
    'Please confirm your email address for receiving the exported file. Exporting usually takes a few minutes to a few hours.',
  ],
  ysddcqq已收到导出请求: ['已收到导出请求', 'Request for export received'],
  mtzddc3cqmtzs每天最多导出3次请明天再试: [
    '抱歉，每天最多只能导出 3 次，请明天再试。',
    'Sorry, you can only export up to 3 times per day. Please try again tomorrow.',
  ],
  wzdl我知道了: ['我知道了', 'I Know'],
  // Saving cards as files
  zzdc正在导出: ['正在导出', 'Exporting'],
  ydc已导出: ['已导出', 'Exported'],
  dcsb导出失败: ['导出失败', 'Failed to export'],
  bqdcsbqzshlx抱歉导出失败请重试或联系: [
    '抱歉，由于意外错误导出失败。请重试或联系',
    'Sorry, the export failed due to an unexpected error. Please try again or contact',
  ],
};
