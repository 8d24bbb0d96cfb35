// The emulated screen's size on the page: 4:3, as wide as the page up to the
// canvas's 720 pixels, and above that a whole multiple of them that fits the
// window, so that every pixel of the canvas is as wide as the next.
const CanvasWidth = 720;
const Margin = 16;

export function FitScreen(screen) {
    const fit = () => {
        const room = Math.min(document.documentElement.clientWidth - 2 * Margin,
                              (window.innerHeight - 2 * Margin) * 4 / 3);
        const steps = Math.floor(room / CanvasWidth);
        if (steps < 2) {
            screen.style.removeProperty("width");
            screen.style.removeProperty("max-width");
            screen.style.removeProperty("margin-left");
            return;
        }
        // Wider than the page's column, centred in the window.
        const column = screen.parentElement.getBoundingClientRect();
        const width = steps * CanvasWidth;
        screen.style.width = screen.style.maxWidth = `${width}px`;
        screen.style.marginLeft = `${Math.round((document.documentElement.clientWidth - width) / 2 - column.left)}px`;
    };
    window.addEventListener("resize", fit);
    fit();
}
