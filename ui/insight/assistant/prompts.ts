import type { Language } from '../../presentation/i18n/namespaces';

/** Whole article (the context has a title) or a passage. */
export type AskMode = 'article' | 'passage';

const TRANSLATIONS_EN = [
  'Translate to English',
  'Translate to German',
  'Translate to French',
  'Translate to Spanish',
  'Translate to Arabic',
  'Translate to Korean',
  'Translate to Japanese',
  'Translate to Chinese',
];

const SHARED_EN = [
  'Write a social post with emojis',
  'Write a social post with hashtags',
  'Ask me some related questions',
  'Give me some brainstorming ideas',
  'Write a reading note',
  'List the pros and cons',
];

const SHARED_ZH = [
  '写一段朋友圈分享文案',
  '写一段小红书分享文案，包含表情符号',
  '写一段微博分享文案，包含话题标签',
  '提出几个相关问题',
  '给一些头脑风暴灵感',
  '写一段阅读笔记',
];

// Each language has its own lists: they are not translations of one another.
const PROMPTS: Record<Language, Record<AskMode, readonly string[]>> = {
  en: {
    passage: [
      'Explain',
      'Give me a simple explanation',
      'Give me background information about this',
      'How to learn this topic?',
      'What are the key arguments?',
      ...SHARED_EN,
      ...TRANSLATIONS_EN,
    ],
    article: [
      'Summarize',
      'Summarize in English',
      'Create a title',
      'Create topic tags',
      'How to learn this topic?',
      'What are the key arguments?',
      'Are there any actionable recommendations?',
      'What research or data are mentioned?',
      ...SHARED_EN,
      ...TRANSLATIONS_EN,
    ],
  },
  zh: {
    passage: [
      '解释一下',
      '简单讲讲这段文字的意思',
      '提供更多背景信息',
      '如何了解相关知识？',
      '这段文字的关键论点是什么？',
      ...SHARED_ZH,
      '评价这段话的优缺点',
      '翻译为中文',
      '翻译为英文',
    ],
    article: [
      '简单总结',
      '生成标题',
      '生成主题标签',
      '如何了解相关知识？',
      '文章的关键论点是什么？',
      '文章为读者提供了哪些行动建议？',
      '文章中提到了哪些相关研究或数据？',
      ...SHARED_ZH,
      '评价这篇文章的优缺点',
      '翻译为中文',
      '翻译为英文',
    ],
  },
};

/** The built-in prompts of a mode in the interface's language. */
export const builtInPrompts = (mode: AskMode, language: Language): readonly string[] =>
  PROMPTS[language][mode];
