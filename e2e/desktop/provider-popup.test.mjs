// Provider binding and sign-in in a pop-up on the embedded service's consent pages: the pop-up
// hands its result back to the main window, which takes it only from the service's origin.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { DesktopSession, isolatedEnv, waitFor } from "./webdriver.mjs";

const env = isolatedEnv();
let session;
let main;

const userInfo = () =>
  session.executeAsync(`const done = arguments[0];
    fetch(window.__VANTU_RUNTIME__.serviceOrigin + "/c/api/userInfo", { headers: { Authorization: localStorage.getItem("token") } })
      .then((r) => r.json()).then((body) => done(body.data), (e) => done(String(e)));`);

/** Opens the provider page from a click (as the sign-in buttons do) and answers it in the pop-up. */
async function consentInPopup(provider, state, account) {
  await session.execute(
    `document.getElementById("provider-popup")?.remove();
     const button = document.createElement("button");
     button.id = "provider-popup";
     button.style = "position: fixed; left: 0; top: 0; z-index: 9999";
     button.textContent = "Provider";
     button.onclick = () => window.open(window.__VANTU_RUNTIME__.serviceOrigin + "/c/api/" + arguments[0] +
       "/login?state=" + encodeURIComponent(btoa(JSON.stringify(arguments[1]))), "auth", "width=480,height=640");
     document.body.append(button);`,
    [provider, state],
  );
  const button = await session.command("POST", "/element", { using: "css selector", value: "#provider-popup" });
  await session.command("POST", `/element/${Object.values(button)[0]}/click`, {});
  const popup = await waitFor(async () => {
    const all = await session.command("GET", "/window/handles");
    return all.find((handle) => handle !== main);
  }, "the provider pop-up");
  await session.command("POST", "/window", { handle: popup });
  const field = await waitFor(
    () => session.command("POST", "/element", { using: "css selector", value: "input[name=account]" }).catch(() => null),
    "the consent form",
  );
  await session.command("POST", `/element/${Object.values(field)[0]}/value`, { text: account });
  const allow = await session.command("POST", "/element", { using: "css selector", value: "button.primary" });
  await session.command("POST", `/element/${Object.values(allow)[0]}/click`, {}).catch(() => {});
  // The hand-over page closes the pop-up once it has posted its message.
  await waitFor(async () => (await session.command("GET", "/window/handles")).length === 1, "the pop-up to close");
  await session.command("POST", "/window", { handle: main });
}

before(async () => {
  session = await DesktopSession.start({ binary: process.env.VANTU_DESKTOP, args: ["--automation"], env });
  main = await session.command("GET", "/window");
  await waitFor(async () => (await session.execute("return location.pathname")) === "/inbox", "the workspace");
  await session.passOnboarding();
});

after(() => session?.close());

test("binding a provider account reaches the main window and the account", async () => {
  await session.execute(`window.__popupMessages = [];
    window.addEventListener("message", (e) => window.__popupMessages.push({ origin: e.origin, data: e.data }));`);
  const token = await session.execute("return localStorage.getItem('token')");
  await consentInPopup("google", { Authorization: token }, "owner@example.com");
  const serviceOrigin = await session.execute("return window.__VANTU_RUNTIME__.serviceOrigin");
  assert.deepEqual(await session.execute("return window.__popupMessages"), [
    { origin: serviceOrigin, data: { type: "bindAccount" } },
  ]);
  const info = await userInfo();
  assert.deepEqual(
    info.thirdAccounts.map((a) => [a.type, a.googleEmail]),
    [[3, "owner@example.com"]],
  );
});

test("a provider sign-in in the pop-up signs the main window in as that account", async () => {
  const before = await session.execute("return localStorage.getItem('token')");
  const serviceOrigin = await session.execute("return window.__VANTU_RUNTIME__.serviceOrigin");
  await consentInPopup("weibo", { redirectUrl: `${serviceOrigin}/my`, redirectToWeb: false }, "weibo-reader");
  await waitFor(async () => {
    const token = await session.execute("return localStorage.getItem('token')");
    return token && token !== before && (await session.execute("return location.pathname")) === "/inbox";
  }, "the main window to sign in with the new account");
  assert.equal((await userInfo()).nickName, "weibo-reader");
});
