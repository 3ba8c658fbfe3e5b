// Draws the onboarding dialog's pictures and its short "how to save" clip in the system Chromium,
// so the media in ui/public are made from the sources here and can be made again:
//   node scripts/onboarding-media/render.mjs   (needs e2e/node_modules)
import { createRequire } from 'node:module';
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '../..');
const { chromium } = createRequire(join(root, 'e2e/package.json'))('@playwright/test');
const images = join(root, 'ui/public/images/onboarding');
const videos = join(root, 'ui/public/videos/onboarding');

const THEME = '#2c46f1';
const LINE = '#dfe3ea';
const PAGE = '#ffffff';
const BACK = '#f2f3f5';
const MARKS = ['#ffe68e', '#b8f0c8', '#bfe0ff', '#ffc9d6', '#dccbff'];

const line = (x, y, w, fill = LINE, h = 10) => `<rect x="${x}" y="${y}" width="${w}" height="${h}" rx="5" fill="${fill}"/>`;
const frame = (body) =>
  `<svg xmlns="http://www.w3.org/2000/svg" width="566" height="343" viewBox="0 0 566 343">` +
  `<rect width="566" height="343" rx="12" fill="${BACK}"/>${body}</svg>`;

// A reader page with text lines, some of them marked in each of the five colours, and a note.
const markPicture = frame(
  `<rect x="60" y="28" width="446" height="315" rx="10" fill="${PAGE}"/>` +
    line(96, 58, 260, '#3b3c3c', 16) +
    [0, 1, 2, 3, 4, 5, 6, 7, 8, 9]
      .map((i) => {
        const y = 100 + i * 22;
        const mark = [1, 3, 4, 6, 8].indexOf(i);
        const width = i % 3 === 2 ? 300 : 370;
        return (mark >= 0 ? `<rect x="92" y="${y - 5}" width="${width + 8}" height="20" rx="3" fill="${MARKS[mark]}"/>` : '') + line(96, y, width);
      })
      .join('') +
    `<rect x="356" y="150" width="170" height="74" rx="8" fill="${PAGE}" stroke="${LINE}"/>` +
    `<circle cx="380" cy="174" r="10" fill="${THEME}"/>` +
    line(398, 169, 110) +
    line(372, 196, 136),
);

// A chat with a forwarded link, and the card it becomes in the library.
const wechatPicture = frame(
  `<rect x="40" y="28" width="210" height="290" rx="18" fill="${PAGE}"/>` +
    `<rect x="60" y="60" width="120" height="30" rx="8" fill="${LINE}"/>` +
    `<rect x="90" y="110" width="140" height="86" rx="8" fill="#95ec69"/>` +
    line(102, 124, 110, '#5a9e3c') +
    line(102, 144, 84, '#5a9e3c') +
    `<rect x="102" y="162" width="40" height="22" rx="4" fill="#7fd457"/>` +
    `<rect x="60" y="216" width="150" height="30" rx="8" fill="${LINE}"/>` +
    `<path d="M270 170h60m-14-14 14 14-14 14" stroke="${THEME}" stroke-width="6" fill="none" stroke-linecap="round" stroke-linejoin="round"/>` +
    `<rect x="350" y="60" width="180" height="230" rx="10" fill="${PAGE}"/>` +
    [0, 1, 2]
      .map((i) => {
        const y = 78 + i * 68;
        const fresh = i === 0;
        return (
          `<rect x="364" y="${y}" width="152" height="56" rx="8" fill="${fresh ? '#eef0fe' : BACK}" ${fresh ? `stroke="${THEME}" stroke-width="2"` : ''}/>` +
          `<rect x="374" y="${y + 10}" width="36" height="36" rx="6" fill="${fresh ? THEME : LINE}"/>` +
          line(418, y + 14, 84) +
          line(418, y + 32, 60)
        );
      })
      .join(''),
);

// An article beside the insight panel: a summary and key questions.
const insightPicture = (label) =>
  frame(
    `<rect x="28" y="28" width="300" height="315" rx="10" fill="${PAGE}"/>` +
      line(56, 58, 180, '#3b3c3c', 16) +
      [0, 1, 2, 3, 4, 5, 6, 7, 8]
        .map((i) => {
          const y = 98 + i * 24;
          const ghost = i === 2 || i === 6;
          return (ghost ? `<rect x="52" y="${y + 12}" width="240" height="3" rx="1.5" fill="${THEME}" opacity=".6"/>` : '') + line(56, y, i % 4 === 3 ? 170 : 236);
        })
        .join('') +
      `<rect x="344" y="28" width="194" height="315" rx="10" fill="${PAGE}"/>` +
      `<path d="M368 52l4 10 10 4-10 4-4 10-4-10-10-4 10-4z" fill="${THEME}"/>` +
      `<text x="390" y="71" font-family="Noto Sans CJK SC, WenQuanYi Micro Hei, sans-serif" font-size="15" font-weight="600" fill="#3b3c3c">${label}</text>` +
      `<rect x="360" y="96" width="162" height="84" rx="8" fill="#eef0fe"/>` +
      line(372, 110, 136, '#c5ccfb') +
      line(372, 130, 120, '#c5ccfb') +
      line(372, 150, 96, '#c5ccfb') +
      [0, 1, 2]
        .map((i) => `<circle cx="370" cy="${208 + i * 40}" r="6" fill="${THEME}"/>` + line(384, 203 + i * 40, 120) + line(384, 219 + i * 40, 80))
        .join(''),
  );

// A tick in a theme-coloured disc: the articles are saved.
const collectedPicture =
  `<svg xmlns="http://www.w3.org/2000/svg" width="240" height="240" viewBox="0 0 240 240">` +
  `<circle cx="120" cy="120" r="110" fill="${THEME}"/>` +
  `<path d="M70 124l34 34 66-70" stroke="#fff" stroke-width="18" fill="none" stroke-linecap="round" stroke-linejoin="round"/></svg>`;

const pictures = {
  'mark.png': markPicture,
  'wechat.png': wechatPicture,
  'insight.png': insightPicture('AI 洞察'),
  'insight_gb.png': insightPicture('AI Insight'),
  'collected.png': collectedPicture,
};

// The clip: a browser page; the pointer goes to the extension button and clicks; a "saved" card
// drops into the library panel. Drawn on a canvas and recorded by the browser itself.
function drawClip(seconds) {
  const canvas = document.createElement('canvas');
  // Drawn at twice the dialog's size, so the clip stays sharp on high-density screens.
  canvas.width = 1132;
  canvas.height = 686;
  document.body.append(canvas);
  const g = canvas.getContext('2d');
  g.scale(2, 2);
  const ease = (t) => 1 - (1 - Math.min(Math.max(t, 0), 1)) ** 3;
  const bar = (x, y, w, colour, h = 8) => {
    g.fillStyle = colour;
    g.beginPath();
    g.roundRect(x, y, w, h, h / 2);
    g.fill();
  };
  const frameAt = (t) => {
    g.fillStyle = '#f2f3f5';
    g.fillRect(0, 0, 566, 343);
    // Browser window.
    g.fillStyle = '#ffffff';
    g.beginPath();
    g.roundRect(24, 20, 360, 303, 10);
    g.fill();
    bar(40, 36, 240, '#edeff3', 18);
    const pressed = t > 1.4 && t < 1.7;
    g.fillStyle = pressed ? '#1a2fd0' : '#2c46f1';
    g.beginPath();
    g.roundRect(348, 33, 24, 24, 6);
    g.fill();
    bar(354, 43, 12, '#ffffff', 4);
    for (let i = 0; i < 9; i++) bar(44, 80 + i * 24, i % 3 === 2 ? 220 : 300, '#dfe3ea');
    // Library panel.
    g.fillStyle = '#ffffff';
    g.beginPath();
    g.roundRect(402, 20, 140, 303, 10);
    g.fill();
    const drop = ease((t - 1.8) / 0.8);
    for (let i = 0; i < 3; i++) {
      g.fillStyle = '#f2f3f5';
      g.beginPath();
      g.roundRect(414, 44 + i * 62 + drop * 62, 116, 50, 8);
      g.fill();
    }
    if (t > 1.8) {
      const x = 120 + (414 - 120) * drop;
      const y = 120 + (44 - 120) * drop;
      g.globalAlpha = Math.min(1, (t - 1.8) * 4);
      g.fillStyle = '#eef0fe';
      g.strokeStyle = '#2c46f1';
      g.lineWidth = 2;
      g.beginPath();
      g.roundRect(x, y, 116, 50, 8);
      g.fill();
      g.stroke();
      bar(x + 12, y + 14, 80, '#2c46f1');
      bar(x + 12, y + 30, 56, '#c5ccfb');
      g.globalAlpha = 1;
    }
    // Pointer.
    const reach = ease((t - 0.3) / 1.0);
    const px = 200 + (360 - 200) * reach;
    const py = 220 + (46 - 220) * reach;
    g.fillStyle = '#3b3c3c';
    g.beginPath();
    g.moveTo(px, py);
    g.lineTo(px, py + 18);
    g.lineTo(px + 5, py + 13);
    g.lineTo(px + 12, py + 13);
    g.closePath();
    g.fill();
  };
  // The same frames twice: MP4 for Chromium, WebM for WebKitGTK, which plays no MP4 without
  // extra media plugins.
  const stream = canvas.captureStream(30);
  const record = (mimeType) => {
    const recorder = new MediaRecorder(stream, { mimeType, videoBitsPerSecond: 2_000_000 });
    const chunks = [];
    recorder.ondataavailable = (event) => chunks.push(event.data);
    const done = new Promise((resolve) => {
      recorder.onstop = async () => resolve(Array.from(new Uint8Array(await new Blob(chunks).arrayBuffer())));
    });
    return { recorder, done };
  };
  const recordings = [record('video/mp4;codecs=vp9'), record('video/webm;codecs=vp9')];
  return new Promise((resolve) => {
    Promise.all(recordings.map((r) => r.done)).then(([mp4, webm]) => resolve({ mp4, webm }));
    const start = performance.now();
    const tick = () => {
      const t = (performance.now() - start) / 1000;
      frameAt(t);
      if (t < seconds) requestAnimationFrame(tick);
      else for (const { recorder } of recordings) recorder.stop();
    };
    for (const { recorder } of recordings) recorder.start();
    tick();
  });
}

mkdirSync(images, { recursive: true });
mkdirSync(videos, { recursive: true });
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
try {
  const page = await browser.newPage({ deviceScaleFactor: 2 });
  for (const [name, svg] of Object.entries(pictures)) {
    await page.setContent(`<body style="margin:0;background:transparent">${svg}</body>`);
    await page.locator('svg').screenshot({ path: join(images, name), omitBackground: true });
  }
  const clipPage = await browser.newPage();
  await clipPage.setContent('<body style="margin:0"></body>');
  const clip = await clipPage.evaluate(drawClip, 3.6);
  writeFileSync(join(videos, 'extension.mp4'), Buffer.from(clip.mp4));
  writeFileSync(join(videos, 'extension.webm'), Buffer.from(clip.webm));
} finally {
  await browser.close();
}
