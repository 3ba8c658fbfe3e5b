// make package with a key made for this test: the .deb installs into an empty root with its
// desktop entry, and the update it writes is accepted by the packaged program, a tampered one not.
import { execFileSync, spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { test } from "node:test";
import assert from "node:assert/strict";

const root = resolve(import.meta.dirname, "../..");
const build = process.env.VANTU_BUILD ?? join(root, "build");
const settings = JSON.parse(readFileSync(join(root, "config/settings.json"), "utf8"));

test("make package writes an installable .deb and a signed update", () => {
  const work = mkdtempSync(join(tmpdir(), "vantu-package-"));
  execFileSync("minisign", ["-G", "-W", "-p", join(work, "key.pub"), "-s", join(work, "key.sec")]);
  const dist = join(work, "dist");
  execFileSync(join(root, "scripts/package"), [join(work, "key.sec"), build, dist, "https://updates.example/v"], {
    stdio: ["ignore", "ignore", "inherit"],
  });

  const zipName = `vantu-desktop-${settings.version}-linux-x86_64.zip`;
  const deb = readdirSync(dist).find((name) => name.endsWith(".deb"));
  assert.ok(deb, "a .deb in dist/");
  const manifest = JSON.parse(readFileSync(join(dist, "latest.json"), "utf8"));
  assert.equal(manifest.version, settings.version);
  assert.match(manifest.pub_date, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$/);
  const entry = manifest.platforms["linux-x86_64"];
  assert.equal(entry.url, `https://updates.example/v/${zipName}`);
  assert.equal(Buffer.from(entry.signature, "base64").toString(), readFileSync(join(dist, `${zipName}.sig`), "utf8"));

  // dpkg into an empty root: no maintainer scripts run, the files land under /usr.
  const target = join(work, "root");
  mkdirSync(join(target, "var/lib/dpkg/info"), { recursive: true });
  mkdirSync(join(target, "var/lib/dpkg/updates"));
  writeFileSync(join(target, "var/lib/dpkg/status"), "");
  writeFileSync(join(target, "var/lib/dpkg/available"), "");
  execFileSync("dpkg", [`--root=${target}`, "--force-depends", "-i", join(dist, deb)], { stdio: "ignore" });
  const program = join(target, "usr/bin/vantu-desktop");
  const desktopEntry = join(target, "usr/share/applications", `${settings.identifier}.desktop`);
  execFileSync("desktop-file-validate", [desktopEntry]);
  const entryText = readFileSync(desktopEntry, "utf8");
  assert.match(entryText, /^Exec="\/usr\/bin\/vantu-desktop" %u$/m);
  assert.match(entryText, /^MimeType=x-scheme-handler\/vantu;$/m);
  readFileSync(join(target, "usr/share/icons/hicolor/256x256/apps", `${settings.identifier}.png`));
  assert.equal(execFileSync(program, ["--version"]).toString().trim(), settings.version);

  // The packaged program trusts the key the release was signed with, and only that.
  const publicKey = readFileSync(join(work, "key.pub")).toString("base64");
  const verify = (file, key = publicKey) =>
    spawnSync(program, ["--verify-update", file, entry.signature, key], { encoding: "utf8" });
  assert.equal(verify(join(dist, zipName)).status, 0);
  const tampered = readFileSync(join(dist, zipName));
  tampered[tampered.length >> 1] ^= 1;
  writeFileSync(join(work, "tampered.zip"), tampered);
  const refused = verify(join(work, "tampered.zip"));
  assert.equal(refused.status, 1);
  assert.match(refused.stderr, /does not match its signature/);
  execFileSync("minisign", ["-G", "-W", "-f", "-p", join(work, "other.pub"), "-s", join(work, "other.sec")]);
  const otherKey = verify(join(dist, zipName), readFileSync(join(work, "other.pub")).toString("base64"));
  assert.equal(otherKey.status, 1);
  assert.match(otherKey.stderr, /another key/);
});
