/*
 * Passes on only the names from the ListaPortowCOM result.
 */
#include "portykom.h"

#include "portyurzadzen.h"

QStringList PodajPortyCOM() { return ListaPortowCOM().nazwy; }
