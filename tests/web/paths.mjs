// Where the tests find the built page, the console tool and the repository.
import { join, resolve } from 'node:path';

export const repository = resolve(new URL('../..', import.meta.url).pathname);
export const buildDirectory = process.env.KORVALIN_WEB_BUILD ?? join(repository, 'build-web');
export const siteDirectory = join(buildDirectory, 'web', 'site');
export const singlePage = join(buildDirectory, 'korvalin.html');
