import type { Texts } from './types';

/** The Ask-AI assistant of the reader: [Chinese, English]. */
export const readerAssistant: Texts = {
  wAI问AI: ['问 AI', 'Ask AI'],
  gywt关于提问: ['询问关于“{{keyword}}”', 'Ask about "{{keyword}}"'],
  kynyyzdwt可能对你有用的问题: ['可能对你有用的问题', 'Questions that might be helpful'],
  cyts常用提示: ['常用提示', 'Common prompts'],
  wzs问助手: ['问助手“{{keyword}}”', 'Ask Assistant "{{keyword}}"'],
  sk思考中: ['思考中...', 'Thinking...'],
  fh返回: ['返回', 'Back'],
  tz停止: ['停止', 'Stop'],
  zs重试: ['重试', 'Retry'],
  fz复制: ['复制', 'Copy'],
  yfz已复制: ['已复制', 'Copied'],
  fzsb复制失败: ['复制失败', 'Failed to copy'],
  yz用作: ['用作...', 'Use as...'],
  tjdglbj添加到高亮笔记: ['添加到高亮笔记', 'Add to Highlight Note'],
  tjdkpms添加到卡片描述: ['添加到卡片描述', 'Add to Card Description'],
  hd回答: ['回答', 'Answer'],
};
