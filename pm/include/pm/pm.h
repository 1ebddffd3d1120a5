// The umbrella header a PM program includes: every public header of pm.
#pragma once

#include "pm/pmerr.h"
#include "pm/pmtypes.h"
#include "pm/pmwin.h"

#include "pm/pmatom.h"
#include "pm/pmbutton.h"
#include "pm/pmclip.h"
#include "pm/pmdlgcode.h"
#include "pm/pmdos.h"
#include "pm/pmentry.h"
#include "pm/pmfont.h"
#include "pm/pmframe.h"
#include "pm/pmgpi.h"
#include "pm/pmlistbox.h"
#include "pm/pmmle.h"
#include "pm/pmres.h"
#include "pm/pmscroll.h"
#include "pm/pmshl.h"
#include "pm/pmspin.h"
#include "pm/pmstatic.h"
#include "pm/pmstddlg.h"
