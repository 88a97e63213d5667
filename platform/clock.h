#pragma once

namespace rezed {

// A moment of the local calendar, as the list file's date line shows it.
struct LocalTime {
    int day;    // 1 to 31
    int month;  // 1 to 12
    int year;   // full year, e.g. 2026
    int hour;   // 0 to 23
    int minute; // 0 to 59
};

// The local date and time now.
LocalTime local_time_now();

} // namespace rezed
