#pragma once
// The whole utility library in one include.
#include "util/config_file_parser.h"
#include "util/pub_random.h"
#include "util/pub_string.h"
#include "util/pub_thread.h"
#include "util/pub_time.h"
