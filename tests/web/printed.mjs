// The page printed in each direction, with the total, as Chromium prints it to PDF, and each sheet
// turned into a picture by pdftoppm: DIRECTORY/printed-delta-to-star.{pdf,png} and
// DIRECTORY/printed-star-to-delta.{pdf,png}.
//   node tests/web/printed.mjs DIRECTORY        (after make web)
import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { LaunchBrowser, OpenPage, Serve, siteDirectory } from './harness.mjs';

const directory = resolve(process.argv[2] ?? '.');
mkdirSync(directory, { recursive: true });
const SHEETS = [
  { name: 'delta-to-star', item: 0, typed: [['Edit7', '10'], ['Edit8', '20']], last: 'Edit9' },
  { name: 'star-to-delta', item: 1, typed: [['Edit4', '20'], ['Edit5', '10'], ['Edit6', '5'], ['Edit7', '10'], ['Edit8', '20']], last: 'Edit9' },
];
const server = await Serve(siteDirectory);
const browser = await LaunchBrowser();
try {
  for (const sheet of SHEETS) {
    const { page, context } = await OpenPage(browser, server.url);
    const control = (name) => page.locator(`[data-name="${name}"]`).first();
    await page.getByRole('radio').nth(sheet.item).check();
    await control('Rges_CheckBox1').click();
    for (const [name, text] of sheet.typed) {
      await control(name).fill(text);
    }
    await control(sheet.typed[0][0]).focus();
    await page.keyboard.press('Enter');
    await page.waitForFunction((name) => document.querySelector(`[data-name="${name}"]`).value !== '', sheet.last);
    const pdf = join(directory, `printed-${sheet.name}.pdf`);
    writeFileSync(pdf, await page.pdf({ format: 'A4' }));
    execFileSync('pdftoppm', ['-png', '-r', '100', '-singlefile', pdf, join(directory, `printed-${sheet.name}`)],
                 { timeout: 30000 });
    console.log(`wrote ${join(directory, `printed-${sheet.name}.png`)}`);
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
