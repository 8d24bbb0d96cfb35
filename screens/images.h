// The built-in screen images as crunched streams with their lengths; each is
// generated at build time from its editable source and lives in its own object,
// so a program links only the images it shows.
#pragma once

#include <stdint.h>

extern const uint8_t TitleImage[];
extern const uint16_t TitleImageLength;
extern const uint8_t EditorImage[];
extern const uint16_t EditorImageLength;
extern const uint8_t LogoImage[];
extern const uint16_t LogoImageLength;
