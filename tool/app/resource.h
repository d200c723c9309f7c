// Resource numbers shared by the program and its resource script.
#pragma once

#define IDI_CENTERLINE 1
