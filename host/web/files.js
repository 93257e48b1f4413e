// Where the page finds its other files: beside it when it is served; in the one file (camsim.html,
// opened from a disk), the build holds each of them inside and lays them out as blob addresses in
// window.camsimFiles before the page's modules run.
export const oneFile = typeof window.camsimFiles === 'object';

export function pageFile(name) {
  return oneFile ? window.camsimFiles[name] : name;
}
