// The names Windows keeps for its devices.
#pragma once

// Whether the last component of path is a device name, which Windows opens
// as the device in every folder and whatever its extension: "con.hrm" is
// the console and "com1.hrm" a serial port.
bool names_a_device(const char* path);
