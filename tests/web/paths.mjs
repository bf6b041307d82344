// Where the tests find the built page, the console tool and the repository.
import { join, resolve } from 'node:path';

export const repository = resolve(new URL('../..', import.meta.url).pathname);
export const buildDirectory = process.env.KORVALIN_WEB_BUILD ?? join(repository, 'build-web');
export const siteDirectory = join(buildDirectory, 'web', 'site');
export const singlePage = join(buildDirectory, 'korvalin.html');
// The native build (the dev preset), for the tools the page is compared with.
export const nativeBuildDirectory = process.env.KORVALIN_NATIVE_BUILD ?? join(repository, 'build');
// The form's reference for the conformance scripts (tests/form/form_script.cpp).
export const formScript = process.env.KORVALIN_FORM_SCRIPT ?? join(nativeBuildDirectory, 'tests', 'form', 'form_script');
