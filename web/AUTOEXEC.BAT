@ECHO OFF
SET PATH=A:\FDOS;A:\
ECHO.
ECHO   GLYPHEDT   the font editor: S saves, L loads (try SAMPLE.FNT), Esc leaves
ECHO   LOGOGLOW   the palette show: any key ends it
ECHO   LOADFONT   a font file into the adapter: LOADFONT SAMPLE.FNT
ECHO.
