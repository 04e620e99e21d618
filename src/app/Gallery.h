#pragma once
// The UI gallery for development: a backdrop scene with a UI root that shows the sample dialog
// and then every view template under assets/View/ in turn (about two seconds each).
int StartGallery();
