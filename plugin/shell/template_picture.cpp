#include "template_picture.h"

#include "owners.h"

void FreeTemplatePicture(HWND dialog, int control) {
    // Setting none hands back the image the control held.
    const winkit::unique_hbitmap picture(reinterpret_cast<HBITMAP>(
        SendDlgItemMessageA(dialog, control, STM_SETIMAGE, IMAGE_BITMAP, 0)));
}
