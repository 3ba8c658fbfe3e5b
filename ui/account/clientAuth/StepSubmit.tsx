import { Button, Form } from 'antd';

/** A step's submit button: enabled once every field of the step was touched and none is wrong. */
export function StepSubmit({
  fields,
  loading,
  children,
}: {
  fields: string[];
  loading: boolean;
  children: string;
}) {
  return (
    <Form.Item shouldUpdate noStyle>
      {(form) => {
        const ready =
          form.isFieldsTouched(fields, true) &&
          form.getFieldsError(fields).every((field) => field.errors.length === 0);
        return (
          <Button
            type="primary"
            size="large"
            block
            htmlType="submit"
            disabled={!ready}
            loading={loading}
          >
            {children}
          </Button>
        );
      }}
    </Form.Item>
  );
}
