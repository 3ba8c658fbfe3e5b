import type { Texts } from './types';

/** The share sheet, the preview and shared pages of a share: [Chinese, English]. */
export const share: Texts = {
  fxyd分享阅读: ['分享阅读', 'Share Reading'],
  fxdhyvtsjx分享到好友Vantu收件箱: ['分享到好友的 Vantu 收件箱', 'Share to friend’s Vantu Inbox'],
  fxbz分享帮助: ['分享帮助', 'Sharing help'],
  ljscsbdjcs链接生成失败点击重试: [
    '链接生成失败，点击重试',
    'Failed to generate link, click here to retry',
  ],
  zzscfxlj正在生成分享链接: ['正在生成分享链接...', 'Generating the share link...'],
  tp图片: ['图片', 'Image'],
  fz复制: ['复制', 'Copy'],
  yfz已复制: ['已复制', 'Copied'],
  yxfw允许访问: ['允许访问', 'Enable Access'],
  xsgl显示高亮: ['显示高亮', 'Show Highlight'],
  xsbj显示笔记: ['显示笔记', 'Show Note'],
  xzhxgnrtb选择后相关内容同步: [
    '选择显示高亮或笔记后，相关内容的编辑将同步更新到此链接。',
    'The edit of the relevant content will be updated to this link after selecting Show Highlight or Note.',
  ],
  yfxdydfx一份新的阅读分享: ['一份新的阅读分享', 'A New Reading Share'],
  fxyqx分享已取消: ['分享已取消', 'Share Canceled'],
  nrfxyqx内容分享已取消: ['内容分享已取消', 'Content sharing canceled'],
  zzxnfx正在与你分享: ['正在与你分享', 'is sharing with you'],
  tjlggl添加了个高亮_one: ['添加了 {{count}} 条高亮', 'added {{count}} highlight'],
  tjlggl添加了个高亮_other: ['添加了 {{count}} 条高亮', 'added {{count}} highlights'],
  hgbj和个笔记_one: ['和 {{count}} 条笔记', '& {{count}} note'],
  hgbj和个笔记_other: ['和 {{count}} 条笔记', '& {{count}} notes'],
  zvtzyd在Vantu中阅读: ['在 Vantu 中阅读', 'Read in Vantu'],
  zxbqydk在新标签页打开: ['在新标签页打开', 'Open in New Tab'],
  dkylj打开原链接: ['打开原链接', 'Open Original Link'],
  fxy分享于: ['分享于', 'Shared on'],
  jbbdnr举报不当内容: ['举报不当内容：{{address}}', 'Report inappropriate content: {{address}}'],
  bcdwdvt保存到我的Vantu: ['保存到我的 Vantu', 'Save to my Vantu'],
  bc保存: ['保存', 'Save'],
  ybc已保存: ['已保存', 'Saved'],
  zk展开: ['展开', 'Expand'],
  sq收起: ['收起', 'Hide'],
  ljysx链接已失效: ['链接已失效', 'Link Expired'],
  ckly查看来源: ['查看来源', 'View Source'],
  djymysjd点击页面右上角的: ['1. 点击页面右上角的', '1. Tap the menu at the top right'],
  zcdzxzzmrllqdk在菜单中选择在默认浏览器中打开: [
    '2. 在菜单中选择 “在默认浏览器中打开”',
    '2. Choose “Open in default browser” in the menu',
  ],
  dbz的标注: ['{{name}} 的标注', '{{name}}’s marks'],
};

/** The list of the user's shares in the settings: [Chinese, English]. */
export const settingsShare: Texts = {
  wdfx我的分享: ['我的分享', 'My Shares'],
  zwfx暂无分享: ['还没有分享过内容', 'Nothing shared yet'],
  fxz分享中: ['分享中', 'Sharing'],
  yqx已取消: ['已取消', 'Canceled'],
  fzlj复制链接: ['复制链接', 'Copy Link'],
  yfz已复制: ['已复制', 'Copied'],
  qxfx取消分享: ['取消分享', 'Cancel Share'],
  qxfxqr取消分享确认: [
    '取消后，持有链接的人将无法再打开它。',
    'People who have the link will no longer be able to open it.',
  ],
  sc删除: ['删除', 'Delete'],
  scfx删除分享: ['删除分享', 'Delete Share'],
  scfxqr删除分享确认: [
    '分享记录将被删除，链接将永久失效。',
    'The share record will be deleted and its link will stop working for good.',
  ],
  tp图片: ['图片', 'Image'],
};
