// Start-up failures a user can act on are explained in a dialog, not left as a blank window.
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";
import { isolatedEnv, waitFor } from "./webdriver.mjs";

const topLevelNames = () => execFileSync("xwininfo", ["-root", "-tree"]).toString();

test("an unusable library folder is explained in a dialog", async () => {
  const env = isolatedEnv();
  const blocker = join(env.HOME, "not-a-folder");
  writeFileSync(blocker, "");
  env.XDG_DATA_HOME = join(blocker, "share");  // no folder can be made under a file

  const app = spawn(process.env.VANTU_DESKTOP, [], { env, stdio: ["ignore", "ignore", "pipe"] });
  let stderr = "";
  app.stderr.on("data", (chunk) => (stderr += chunk));
  let exitCode = null;
  app.on("exit", (code) => (exitCode = code));
  try {
    await waitFor(() => /"Vantu"/.test(topLevelNames()), "the error dialog");
    assert.equal(exitCode, null, "the app waits for the user to read the message");
    assert.match(stderr, /the data directory cannot be created or used/);
  } finally {
    app.kill();
  }
});
