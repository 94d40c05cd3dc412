// The animation dialog (dialog state 21): the window's shown curves played
// one after another, or written as GIF frames. The animation itself is the
// engine's (draw/animation.h), the frames are written without widgets
// (print/animation_frames.h).
#pragma once

struct _WidgetRec;

inline constexpr int ARD_DLG_ANIMATION = 21;

// "Animation..." of a plot window: makes that window current and, when it
// holds curves (or a page is current), opens the dialog; nothing while an
// animation or an export runs.
void Plot_animation(_WidgetRec *drawing_area);
// "Start": plays the animation until "Stop", "Close", or the window is
// closed or cleared; then the dialog is idle again and the window redrawn.
void Plot_start_anim();
void Plot_stop_anim();
void Plot_animexit();
void Ardeno_animdestroy();
// The scroll bar: ANIM_ELAPSE = its value x 20.
void Plot_anim_drag();
// "Create frames as gif files".
void Plot_animegif();

// Widget handles of the animation dialog, in creation order.
struct ArdenoAnimationContext {
    _WidgetRec *Ardeno_animation;   // 0 top widget
    _WidgetRec *pushButton26;       // 1 Close
    _WidgetRec *pushButton35;       // 2 Start
    _WidgetRec *text100;            // 3 plotting step
    _WidgetRec *label163;           // 4
    _WidgetRec *pushButton98;       // 5 Stop
    _WidgetRec *scrollBar1;         // 6 slow down
    _WidgetRec *label165;           // 7
    _WidgetRec *bulletinBoard73;    // 8 frame export group
    _WidgetRec *pushButton142;      // 9 Create frames as gif files
    _WidgetRec *text202;            // 10 frames name
    _WidgetRec *label308;           // 11
};
extern ArdenoAnimationContext *UxArdeno_animationContext;

// Builder (src/dialogs).
_WidgetRec *create_Ardeno_animation();
