import { useRef, useState, type DragEvent, type ReactNode } from 'react';
import { acceptsDrag, type DropTargetKind } from '../../model/dropRules';
import { Dragger } from '../../model/viewStores';
import { dropCard } from './dragCard';

/**
 * A sidebar row that takes dragged cards. While a card is dragged a row that is not droppable
 * is shown so and ignores the pointer; while a tag is dragged card targets ignore it.
 */
export function DropTarget({
  target,
  id,
  droppable = true,
  className,
  children,
}: {
  target: DropTargetKind;
  id?: string;
  droppable?: boolean;
  className?: string;
  children: ReactNode;
}) {
  const type = Dragger((state) => state.type);
  const [hover, setHover] = useState(false);
  // dragenter and dragleave fire for every child; only the outermost pair counts.
  const depth = useRef(0);
  const takes = droppable && acceptsDrag(type);
  const classes = [
    'drop-target',
    className ?? '',
    hover ? 'is-drag-hover' : '',
    !droppable && type === 'bookmark' ? 'is-undroppable' : '',
    // Tag rows stay live under a dragged tag: the tag tree itself takes it.
    type === 'tag' && target !== 'tag' ? 'is-drag-ignored' : '',
  ]
    .filter(Boolean)
    .join(' ');

  const leaveAll = () => {
    depth.current = 0;
    setHover(false);
  };
  const handlers = takes
    ? {
        onDragEnter: () => {
          depth.current += 1;
          setHover(true);
        },
        onDragLeave: () => {
          depth.current -= 1;
          if (depth.current <= 0) leaveAll();
        },
        onDragOver: (event: DragEvent) => event.preventDefault(),
        onDrop: (event: DragEvent) => {
          event.preventDefault();
          leaveAll();
          const cardId = event.dataTransfer.getData('text');
          Dragger.getState().setType(null);
          if (cardId) void dropCard(cardId, target, id);
        },
      }
    : {};
  return (
    <div className={classes} data-drop-target={target} {...handlers}>
      {children}
    </div>
  );
}
