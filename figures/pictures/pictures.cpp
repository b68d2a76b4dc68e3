// Registration of the built-in pictures' resources.
#include "pictures.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE must name the resource outside any namespace.
static void initPicturesResource()
{
    Q_INIT_RESOURCE(pictures);
}

void vzInitPictures()
{
    initPicturesResource();
}
